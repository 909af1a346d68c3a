/*
 * Runs one server connection. Create makes the session shared, so that StartReceiving can give its
 * detached receive thread a strong reference that keeps the session alive until ReceiveLoop ends.
 * The loop reads into a fixed buffer, feeds its own reassembler, and passes each complete message
 * to on_message. When the loop exits it closes the socket and reports once through on_end.
 * Shutdown only sets a flag and shuts the socket down.
 */
#include "client/session/server_session.h"

#include <array>
#include <system_error>
#include <thread>

#include "client/session/server_framing.h"

namespace tolvane::session {

std::shared_ptr<ServerSession> ServerSession::Create(SessionCallbacks callbacks) {
  // make_shared cannot reach the private constructor, hence the plain new; shared_from_this needs
  // this owning pointer.
  return std::shared_ptr<ServerSession>(new ServerSession(std::move(callbacks)));
}

ServerSession::~ServerSession() {
  // Only reached when no receive thread holds the session: nobody else can
  // be using the connection.
  client_.close();
}

platform::net::ConnectResult ServerSession::Connect(std::string_view address, std::uint16_t port,
                                                    std::chrono::milliseconds limit) {
  return client_.connect(address, port, limit);
}

bool ServerSession::StartReceiving() {
  // exchange sets the flag and returns the old value, so of two racing calls only one starts a
  // thread.
  if (!client_.is_open() || receiving_.exchange(true)) return false;
  try {
    std::thread(&ServerSession::ReceiveLoop, shared_from_this()).detach();
  } catch (const std::system_error&) {
    // A failed start leaves a closed session, so is_open stays false for any later call.
    receiving_ = false;
    client_.close();
    return false;
  }
  return true;
}

bool ServerSession::Send(std::string_view wire_bytes) { return client_.send_all(wire_bytes); }

void ServerSession::Shutdown() {
  shutdown_requested_ = true;
  client_.shutdown();
}

void ServerSession::ReceiveLoop(std::shared_ptr<ServerSession> self) {
  ServerMessageReassembler reassembler;
  std::array<char, 1024> buffer{};
  SessionEnd end = SessionEnd::kClosedByServer;
  while (true) {
    // Returns 0 on an orderly close and a negative value on error; a shutdown from another thread
    // makes it return.
    const long received = self->client_.receive(buffer);
    if (received <= 0) {
      end = received == 0 ? SessionEnd::kClosedByServer : SessionEnd::kReceiveFailed;
      break;
    }
    // Data that arrives after Shutdown is discarded unparsed.
    if (self->shutdown_requested_) break;
    for (const auto& message : reassembler.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(received)))) {
      if (self->shutdown_requested_) break;
      if (self->callbacks_.on_message) self->callbacks_.on_message(message);
    }
  }
  // A shutdown wins over whatever reason ended the receive, since shutting the socket is itself
  // what ended it.
  if (self->shutdown_requested_) end = SessionEnd::kShutDownHere;
  self->client_.close();
  // Let go of the session before reporting, so that whoever waits for the
  // end may drop the last reference at once.
  auto on_end = std::move(self->callbacks_.on_end);
  // Clearing it releases whatever the message callback captured along with the session reference.
  self->callbacks_.on_message = nullptr;
  self.reset();
  if (on_end) on_end(end);
}

}  // namespace tolvane::session
