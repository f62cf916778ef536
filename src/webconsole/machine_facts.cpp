/*
 * Gathers the host facts shown on the console's log page and formats the processor part as HTML
 * list items. readCpuid runs the CPUID instruction once into a CpuidFacts, and processorLines and
 * processorName then work only from that struct. freeMemoryPercent, runningProcesses and
 * localAddresses each read the system afresh through /proc, sysinfo or getifaddrs on every call
 * and keep no state between calls. The processor texts are cp1252 bytes written as hex escapes,
 * and a literal is split after an escape whenever the next letter is itself a hex digit.
 */
#include "webconsole/machine_facts.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace plumeroc::webconsole {
namespace {

std::string item(const std::string& text) { return "<li>" + text + "</li>"; }

std::string intelName(unsigned family, unsigned model) {
  switch (family) {
    case 4:
      // The split literal "ind\xE9""fini" ends the escape at \xE9; without the split the 'f' would
      // be read as more hex digits of the same escape.
      return model <= 7 ? "486 SX/DX/DX2" : model == 8 ? "486 DX4" : "486 ( mod\xE8le ind\xE9""fini )";
    case 5:
      switch (model) {
        case 1: return "Pentium (60,66)";
        case 2: return "Pentium (75 et plus)";
        case 3: return "Pentium (OverDrive pour 486)";
        case 4: return "Pentium MMX";
        default: return "Pentium ( mod\xE8le ind\xE9""fini )";
      }
    case 6:
      switch (model) {
        case 1: return "Pentium Pro";
        case 3: return "Pentium II (Mod\xE8le 3)";
        case 5: return "Pentium II / C\xE9l\xE9ron (Mod\xE8le 5)";
        case 6: return "C\xE9l\xE9ron (Mod\xE8le 6)";
        case 7: return "Pentium III (Mod\xE8le 7)";
        case 8: return "Pentium III / C\xE9l\xE9ron (Mod\xE8le 8)";
        case 9: return "Pentium M";
        case 10: return "Pentium III X\xE9on ( Mod\xE8le A )";
        case 11: return "Pentium III ( Mod\xE8le B )";
        default: return "Pentium II/III ( mod\xE8le ind\xE9""fini )";
      }
    case 15:
      switch (model) {
        case 0: return "Pentium IV, X\xE9on ( 0.18\xB5 )";
        case 1: return "Pentium IV, X\xE9on ,MP ,C\xE9l\xE9ron ( 0.18\xB5 )";
        case 2: return "Pentium IV, X\xE9on ,MP ,C\xE9l\xE9ron ( 0.13\xB5 )";
        default: return "Pentium IV ( mod\xE8le ind\xE9""fini )";
      }
    default:
      return "( processeur ind\xE9termin\xE9 )";
  }
}

std::string amdName(unsigned family, unsigned model) {
  const std::string m = " Mod\xE8le " + std::to_string(model);
  switch (family) {
    case 4:
      return "AM486 ou AM5x86";
    case 5:
      if (model <= 3) return "AMD-K5" + m;
      if (model == 6 || model == 7) return "AMD-K6" + m;
      if (model == 8) return "AMD-K6-2" + m;
      if (model == 9) return "AMD-K6-III" + m;
      return "AMD K5/K6 ( mod\xE8le ind\xE9""fini )";
    case 6:
      switch (model) {
        case 1: case 2: case 4: case 8: return "AMD-Athlon" + m;
        case 3: case 7: return "AMD-Duron" + m;
        case 6: case 10: return "AMD-Athlon/Duron" + m;
        default: return "AMD-Athlon/Duron ( mod\xE8le ind\xE9""fini )";
      }
    case 15:
      return model == 5 ? "AMD-Opteron ( Mod\xE8le 5 )" : "AMD-Opteron ( mod\xE8le ind\xE9""fini )";
    default:
      return "( processeur ind\xE9termin\xE9 )";
  }
}

// Splits a 32-bit value into two 4-digit upper-case hex groups, so 0x00000683 becomes "0000-0683".
std::string hexGroup(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", (value >> 16) & 0xFFFF, value & 0xFFFF);
  return text;
}

// Reads the whole stream until it ends instead of relying on a file size, which matters for /proc
// files because they report a size of zero.
std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

CpuidFacts readCpuid() {
  CpuidFacts cpu;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  const unsigned highest = __get_cpuid_max(0, nullptr);
  // A highest leaf of 0 or a failed leaf 0 leaves supported false, and processorLines then prints
  // its three fixed "not supported" lines.
  if (highest == 0 || !__get_cpuid(0, &a, &b, &c, &d)) return cpu;
  cpu.supported = true;
  // The vendor comes in register order EBX, EDX, ECX, 4 bytes each; the 13th byte stays zero and
  // ends the string.
  char vendor[13] = {};
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  cpu.vendor = vendor;
  if (highest >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
    cpu.signature = a;
    cpu.features = d;
  }
  if (highest >= 3 && __get_cpuid(3, &a, &b, &c, &d)) {
    cpu.serialMiddle = d;
    cpu.serialLow = c;
  }
  // Extended leaf 0x80000000 gives the highest extended leaf; the brand needs leaves 0x80000002 to
  // 0x80000004.
  cpu.maxExtended = __get_cpuid_max(0x80000000u, nullptr);
  if (cpu.maxExtended >= 0x80000004u) {
    // Three leaves of 16 bytes make 48 brand bytes; the 49th stays zero so the string always ends.
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
      __get_cpuid(0x80000002u + leaf, &a, &b, &c, &d);
      const unsigned regs[4] = {a, b, c, d};
      std::memcpy(brand + 16 * leaf, regs, 16);
    }
    cpu.brand = brand;
  }
#endif
  return cpu;
}

std::string processorName(const CpuidFacts& cpu) {
  // Only the four-bit base fields are taken: a signature of 0x683 gives stepping 3, model 8,
  // family 6 and type 0, so Intel yields "Pentium III / Céléron (Modèle 8)".
  const unsigned model = (cpu.signature >> 4) & 15, family = (cpu.signature >> 8) & 15, type = (cpu.signature >> 12) & 3;
  // A processor type of 1 adds " [OverDrive]" after the Intel name.
  if (cpu.vendor == "GenuineIntel") return intelName(family, model) + (type == 1 ? " [OverDrive]" : "");
  if (cpu.vendor == "AuthenticAMD") return amdName(family, model);
  return "( processeur ind\xE9termin\xE9 )";
}

std::vector<std::string> processorLines(const CpuidFacts& cpu) {
  if (!cpu.supported)
    return {"<li>Instruction CPUID non support\xE9""e</li>", "<li>Inconnu</li>", "<li>( processeur inconnu )</li>"};
  std::vector<std::string> lines{"<li>Instruction CPUID support\xE9""e</li>", item(cpu.vendor)};
  const bool intel = cpu.vendor == "GenuineIntel", amd = cpu.vendor == "AuthenticAMD";
  // For a vendor other than Intel or AMD only the two first lines are returned.
  if (!intel && !amd) return lines;
  lines.push_back(intel ? "<li>D\xE9tail processeur Intel</li>" : "<li>D\xE9tail processeur AMD</li>");
  lines.push_back(item(" Version : " + std::to_string(cpu.signature & 15)));
  lines.push_back(item(" Mod\xE8le : " + std::to_string((cpu.signature >> 4) & 15)));
  lines.push_back(item(" Famille : " + std::to_string((cpu.signature >> 8) & 15)));
  lines.push_back(item(" Type : " + std::to_string((cpu.signature >> 12) & 3)));
  lines.push_back(item(processorName(cpu)));
  // Feature bit 18 gates the serial line, which is six hex groups: signature, then leaf 3 EDX,
  // then leaf 3 ECX.
  if (intel)
    lines.push_back(item((cpu.features >> 18) & 1 ? hexGroup(cpu.signature) + '-' + hexGroup(cpu.serialMiddle) + '-' +
                                                        hexGroup(cpu.serialLow)
                                                  : "Aucun ou d\xE9sactiv\xE9"));
  else
    lines.push_back("<li>Pas de num\xE9ro de s\xE9rie sur AMD</li>");
  // The brand line is only shown when the extended leaves went far enough for readCpuid to fill
  // it.
  lines.push_back(cpu.maxExtended >= 0x80000004u ? item(cpu.brand) : "<li>( Pas de chaine d'identification )</li>");
  return lines;
}

std::optional<double> freeMemoryPercent() {
  // MemAvailable counts the caches the system gives back at once, as a user means "free".
  if (const auto meminfo = readSmallFile("/proc/meminfo")) {
    // available starts at -1 so a meminfo without MemAvailable falls through to sysinfo instead of
    // giving 0 %.
    long total = 0, available = -1;
    std::istringstream in(*meminfo);
    for (std::string key; in >> key;) {
      long value = 0;
      in >> value;
      if (key == "MemTotal:") total = value;
      if (key == "MemAvailable:") available = value;
      // Skips the " kB" unit up to the end of the line before the next key is read.
      in.ignore(64, '\n');
    }
    // MemTotal 8000000 and MemAvailable 2000000 give 25.0.
    if (total > 0 && available >= 0) return 100.0 * static_cast<double>(available) / static_cast<double>(total);
  }
  struct sysinfo info {};
  if (sysinfo(&info) != 0 || info.totalram == 0) return std::nullopt;
  // freeram and totalram share one unit, so the ratio needs no scaling.
  return 100.0 * static_cast<double>(info.freeram) / static_cast<double>(info.totalram);
}

std::vector<ProcessFacts> runningProcesses() {
  std::vector<ProcessFacts> processes;
  DIR* proc = opendir("/proc");
  if (!proc) return processes;
  // Clock ticks per second convert the tick counts in stat; when sysconf gives nothing usable, 100
  // is assumed.
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100);
  while (const dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    // Only directory names made entirely of digits are processes; entries such as "self" or "."
    // are skipped.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const auto stat = readSmallFile("/proc/" + name + "/stat");
    if (!stat) continue;  // ended since the listing
    // "pid (comm) state ...": the name may hold blanks and parentheses, so it ends at the last ")".
    const std::size_t open = stat->find('('), close = stat->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    ProcessFacts facts;
    facts.pid = std::stol(name);
    facts.name = stat->substr(open + 1, close - open - 1);
    std::istringstream fields(stat->substr(close + 1));
    std::vector<std::string> rest;
    for (std::string field; fields >> field && rest.size() < 16;) rest.push_back(field);
    // After the name: state(0) ... utime(11) stime(12) cutime cstime priority(15).
    if (rest.size() >= 16) {
      // With 100 ticks per second, a utime of 250 ticks gives 2.5 seconds.
      facts.userSeconds = std::stod(rest[11]) / ticks;
      facts.kernelSeconds = std::stod(rest[12]) / ticks;
      facts.priority = std::stol(rest[15]);
    }
    char target[4096];
    // readlink writes no terminating zero, so only the returned length is copied; it fails when
    // the link cannot be read, and location then stays empty.
    const ssize_t length = readlink(("/proc/" + name + "/exe").c_str(), target, sizeof target - 1);
    if (length > 0) facts.location.assign(target, static_cast<std::size_t>(length));
    processes.push_back(std::move(facts));
  }
  closedir(proc);
  // readdir gives no numeric order, so the list is sorted by process id before it is returned.
  std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  return processes;
}

std::vector<std::string> localAddresses() {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
      // Every 127.x address is skipped here, and an address held by several interfaces is kept
      // only once.
      if (std::string(text).rfind("127.", 0) == 0) continue;
      if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
    }
    freeifaddrs(list);
  }
  addresses.emplace_back("127.0.0.1");
  return addresses;
}

}  // namespace plumeroc::webconsole
