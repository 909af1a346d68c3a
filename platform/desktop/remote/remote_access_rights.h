#pragma once
// Rights a process asks for when it opens another process's memory.

#include <cstdint>

namespace platform::desktop {

inline constexpr std::uint32_t PROCESS_VM_OPERATION = 0x0008;       // allocate, free
inline constexpr std::uint32_t PROCESS_VM_READ = 0x0010;            // read
inline constexpr std::uint32_t PROCESS_VM_WRITE = 0x0020;           // write
inline constexpr std::uint32_t PROCESS_QUERY_INFORMATION = 0x0400;  // (granted, nothing needs it)

}  // namespace platform::desktop
