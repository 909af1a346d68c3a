// Pages of read-only file mappings go from the process and come back, the
// same bytes, at the next read; other mappings keep theirs.
#include "platform/os/resident_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using platform::os::drop_file_pages;

constexpr std::size_t kSize = 64 * 4096;

// A mapping of a file of kSize bytes, each page filled with its number.
struct Mapping {
  void* at = MAP_FAILED;
  Mapping(const std::filesystem::path& file, int prot) {
    std::string bytes;
    for (std::size_t page = 0; page < kSize / 4096; ++page)
      bytes.append(4096, static_cast<char>('A' + page % 26));
    tolvane_test::write_file(file, bytes);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    at = ::mmap(nullptr, kSize, prot, MAP_PRIVATE, fd, 0);
    ::close(fd);
  }
  ~Mapping() {
    if (at != MAP_FAILED) ::munmap(at, kSize);
  }
  char* bytes() const { return static_cast<char*>(at); }
  // Reads every page in.
  int sum() const {
    int s = 0;
    for (std::size_t i = 0; i < kSize; i += 4096) s += bytes()[i];
    return s;
  }
  // The mapping's resident kB as the process's smaps counts them.
  long rss_kb() const {
    std::ifstream smaps("/proc/self/smaps");
    char head[32];
    std::snprintf(head, sizeof head, "%lx-", reinterpret_cast<unsigned long>(at));
    bool in = false;
    for (std::string line; std::getline(smaps, line);) {
      if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) in = line.rfind(head, 0) == 0;
      if (in && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
    }
    return -1;
  }
};

TEST(ResidentPages, ReadOnlyMappingsOfTheNamedFilesLoseTheirPagesAndReadTheSameAfter) {
  tolvane_test::TempFolder dir;
  Mapping font(dir / "face.ttc", PROT_READ);
  Mapping other(dir / "data.bin", PROT_READ);
  ASSERT_NE(font.at, MAP_FAILED);
  ASSERT_NE(other.at, MAP_FAILED);
  const int expected = font.sum();
  ASSERT_EQ(other.sum(), expected);
  ASSERT_EQ(font.rss_kb(), static_cast<long>(kSize / 1024));

  EXPECT_EQ(drop_file_pages({".ttf", ".ttc"}), 1);
  EXPECT_EQ(font.rss_kb(), 0);
  EXPECT_EQ(other.rss_kb(), static_cast<long>(kSize / 1024));
  EXPECT_EQ(font.sum(), expected) << "the bytes read after the drop";
  EXPECT_EQ(font.rss_kb(), static_cast<long>(kSize / 1024));
}

TEST(ResidentPages, WrittenPrivateCopiesAreKept) {
  tolvane_test::TempFolder dir;
  Mapping font(dir / "face.ttf", PROT_READ | PROT_WRITE);
  ASSERT_NE(font.at, MAP_FAILED);
  font.bytes()[0] = 'z';  // a private copy of the first page
  EXPECT_EQ(drop_file_pages({".ttf"}), 0);
  EXPECT_EQ(font.bytes()[0], 'z');
  ASSERT_EQ(::mprotect(font.at, kSize, PROT_READ), 0);  // read-only now, the copy still private
  EXPECT_EQ(drop_file_pages({".ttf"}), 0);
  EXPECT_EQ(font.bytes()[0], 'z');
}

}  // namespace
