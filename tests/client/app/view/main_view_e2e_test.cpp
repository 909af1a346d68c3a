// End to end: the real tolvane program, entered as a guest, fills its quote
// board from the delayed-quote file of the local web peer; the scripted
// run's dump of the main window shows the eight symbols with their bids.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

class MainViewRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-view-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::copy(TOLVANE_APP_DIR, root_ / "app", fs::copy_options::recursive);
    fs::copy_file(TOLVANE_EXE, root_ / "app" / "tolvane", fs::copy_options::overwrite_existing);
    fs::remove(root_ / "app" / "config.xml");
    fs::remove(root_ / "app" / "temp" / "newsquote.xml");
    fs::create_directory(root_ / "desk");
    fs::permissions(root_ / "desk", fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override {
    for (pid_t pid : {client_, web_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
    if (web_out_ != nullptr) std::fclose(web_out_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Starts the web peer on a free port; answers its address.
  std::string StartWebPeer() {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its request log
    std::vector<std::string> args = {DEMO_WEB_EXE, "--port", "0", "--data", DEMO_DATA_DIR};
    auto argv = Pointers(args);
    EXPECT_EQ(posix_spawn(&web_, DEMO_WEB_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    web_out_ = ::fdopen(out[0], "r");
    char line[256] = {};
    if (web_out_ == nullptr || std::fgets(line, sizeof line, web_out_) == nullptr) return {};
    std::cmatch m;
    if (!std::regex_search(line, m, std::regex("listening (127\\.0\\.0\\.1:[0-9]+)"))) return {};
    return "http://" + m[1].str();
  }

  void StartClient(const std::string& script) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("TOLVANE_")) env.emplace_back(*e);
    env.push_back("TOLVANE_DESKTOP=" + (root_ / "desk").string());
    env.push_back("TOLVANE_JOURNAL=" + journal().string());
    env.push_back("TOLVANE_NO_OPENER=1");
    std::ofstream(root_ / "run.script") << script;
    env.push_back("TOLVANE_SCRIPT=" + (root_ / "run.script").string());
    env.push_back("HOME=" + root_.string());
    auto envp = Pointers(env);
    std::string exe = (root_ / "app" / "tolvane").string();
    std::vector<std::string> args = {exe};
    auto argv = Pointers(args);
    ASSERT_EQ(posix_spawn(&client_, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  }

  // The exit code, -1 when the program did not end in time.
  int WaitExit() {
    auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(client_, &status, WNOHANG) == client_) {
        client_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  fs::path journal() const { return root_ / "run.journal"; }

  fs::path root_;
  pid_t client_ = 0;
  pid_t web_ = 0;
  FILE* web_out_ = nullptr;
};

TEST_F(MainViewRun, GuestEntryFillsTheBoardFromTheWebPeersQuotes) {
  const std::string web = StartWebPeer();
  ASSERT_FALSE(web.empty());
  // Every web address at the peer; the login server at a port nobody serves
  // (the guest entry does not connect).
  std::ofstream(root_ / "app" / "hosts.ini") << "[Hosts]\nWebServer=" << web << "\nAnalysisFeed=" << web
                                             << "\nViewsFeed=" << web << "\nNewsFeed=" << web
                                             << "\nCalendarPage=" << web << "\n[Server]\nAddress=127.0.0.1\nPort=9\n";
  StartClient(
      "wait-journal 30000 window-shown: [login.xml]\n"
      "click login.xml SettingBtn\n"
      "wait-journal 30000 window-shown: [PopPrice_UI.xml]\n"
      "dump UISkin_main.xml\n"
      "dump PopPrice_UI.xml\n"
      "quit 0\n");
  ASSERT_EQ(WaitExit(), 0) << ReadAll(journal());
  const std::string log = ReadAll(journal());

  // The file the client fetched during the login is what the board shows.
  const std::string quotes = ReadAll(root_ / "app" / "temp" / "newsquote.xml");
  std::vector<std::pair<std::string, std::string>> served;
  const std::regex rate("<Symbol>([A-Z]+)</Symbol>\\s*<Bid>([0-9.]+)</Bid>");
  for (auto it = std::sregex_iterator(quotes.begin(), quotes.end(), rate); it != std::sregex_iterator(); ++it)
    served.emplace_back((*it)[1].str(), (*it)[2].str());
  ASSERT_EQ(served.size(), 18u) << quotes;

  // The dump: each board row's name text, then its spare, bid, high and low.
  const std::size_t dump = log.find("script: dump UISkin_main.xml");
  ASSERT_NE(dump, std::string::npos) << log;
  const std::size_t price_dump = log.find("script: dump PopPrice_UI.xml");
  ASSERT_NE(price_dump, std::string::npos) << log;
  const std::string tree = log.substr(dump, price_dump - dump);
  std::size_t at = 0;
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(served[r].first);
    const std::string name = "TextUI - \"" + served[r].first + "\"";
    at = tree.find(name, at);
    ASSERT_NE(at, std::string::npos) << tree;
    const std::size_t bid = tree.find("TextUI - \"" + served[r].second + "\"", at);
    ASSERT_NE(bid, std::string::npos) << tree;
    EXPECT_LT(bid - at, 400u);  // in the same row
  }
  // The shown price window is row 0's: symbol, and the bid split before its
  // last digit.
  const std::string price = log.substr(price_dump);
  const std::string& bid0 = served[0].second;
  EXPECT_NE(price.find("LabelUI Rates \"" + served[0].first + "\""), std::string::npos) << price;
  EXPECT_NE(price.find("ButtonUI Price \"" + bid0.substr(0, bid0.size() - 1) + "\""), std::string::npos) << price;
  EXPECT_NE(price.find("LabelUI SmallPrice \"" + bid0.substr(bid0.size() - 1) + "\""), std::string::npos) << price;
  EXPECT_EQ(log.find("script: FAILED"), std::string::npos) << log;
}

}  // namespace
