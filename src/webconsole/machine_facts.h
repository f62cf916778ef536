#pragma once
// Facts about the machine for the console's log page: the processor (CPUID), the free memory,
// the running processes (/proc) and the local addresses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plumeroc::webconsole {

// What CPUID tells, gathered once so that the page's lines can be made from any processor's.
struct CpuidFacts {
  bool supported = false;
  std::string vendor;               // the 12 characters of leaf 0
  std::uint32_t signature = 0;      // leaf 1 EAX: stepping, model, family, type
  std::uint32_t features = 0;       // leaf 1 EDX (bit 18: serial number)
  std::uint32_t serialMiddle = 0;   // leaf 3 EDX
  std::uint32_t serialLow = 0;      // leaf 3 ECX
  std::uint32_t maxExtended = 0;    // leaf 0x80000000 EAX
  std::string brand;                // leaves 0x80000002..4, up to the first zero byte
};

CpuidFacts readCpuid();
// The page's processor lines, each "<li>" ... "</li>" (cp1252).
std::vector<std::string> processorLines(const CpuidFacts& cpu);
// The processor's name by vendor, family and model ("( processeur indéterminé )" when unknown).
std::string processorName(const CpuidFacts& cpu);

// Available physical memory in percent of the total; nothing when the system does not say.
std::optional<double> freeMemoryPercent();

struct ProcessFacts {
  std::string name;
  long pid = 0;
  double userSeconds = 0, kernelSeconds = 0;
  long priority = 0;
  std::string location;  // the executable's path ("" when it cannot be read)
};
// The running processes, by process id.
std::vector<ProcessFacts> runningProcesses();

// The machine's IPv4 addresses other than loopback, then "127.0.0.1".
std::vector<std::string> localAddresses();

}  // namespace plumeroc::webconsole
