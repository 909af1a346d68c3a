#pragma once
// MD5 message digest (RFC 1321), our own implementation.
//
// The login sends and remembers a password only as its digest. The digest is
// taken over the bytes exactly as given: callers pass the password's GBK
// bytes, since that is what the server digests.

#include <string>
#include <string_view>

namespace tolvane::session {

// The MD5 digest of the bytes as 32 lowercase hexadecimal digits.
// Safe to call from any thread: the result is returned by value.
std::string Md5HexOfText(std::string_view bytes);

}  // namespace tolvane::session
