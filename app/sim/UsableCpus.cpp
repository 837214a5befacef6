/*
 * Works out how many CPUs to use from the affinity mask and the quotas of Linux control groups.
 * UsableCpus passes the text of /proc/self/cgroup to CgroupCpuLimit, which picks a reader for the
 * kind of hierarchy and lets Tightest walk from the group up to the mount. A quota file that is
 * missing or unreadable counts as no limit, and the smallest limit found wins.
 */
#include "UsableCpus.h"

#include "engine/platform/WholeFile.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sim {
namespace {

namespace fs = std::filesystem;

std::optional<double> Quota(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return std::nullopt;  // -1 or "max": no limit
    return static_cast<double>(quota) / static_cast<double>(period);
}

// cpu.max: "max 100000" or "150000 100000".
std::optional<double> ReadCpuMax(const fs::path& file) {
    std::ifstream in(file);
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period) || quota == "max") return std::nullopt;
    // stoll throws on text that is no number or too large; that too counts as no limit.
    try {
        return Quota(std::stoll(quota), period);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<double> ReadCfs(const fs::path& dir) {
    std::ifstream q(dir / "cpu.cfs_quota_us"), p(dir / "cpu.cfs_period_us");
    long long quota = 0, period = 0;
    if (!(q >> quota) || !(p >> period)) return std::nullopt;
    return Quota(quota, period);
}

// The limit of a group is the tightest of its own and its ancestors'.
template <class Read>
std::optional<double> Tightest(const fs::path& mount, fs::path group, Read read) {
    std::optional<double> best;
    for (;;) {
        // relative_path drops the leading slash, since joining an absolute path would replace the
        // mount. /a/b is looked up in mount/a/b, mount/a and mount.
        const fs::path dir = group.empty() || group == "/" ? mount : mount / group.relative_path();
        if (std::optional<double> v = read(dir); v && (!best || *v < *best)) best = v;
        if (group.empty() || group == "/" || group == group.root_path()) break;
        group = group.parent_path();
    }
    return best;
}

}  // namespace

std::optional<double> CgroupCpuLimit(const fs::path& cgroupRoot, std::string_view procSelfCgroup) {
    std::istringstream lines{std::string(procSelfCgroup)};
    std::optional<double> best;
    auto keep = [&](std::optional<double> v) {
        if (v && (!best || *v < *best)) best = v;
    };
    for (std::string line; std::getline(lines, line);) {
        // "id:controllers:path"; the unified hierarchy has id 0 and no controllers.
        const auto a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        // Such a path could lead out of cgroupRoot.
        if (path.find("..") != std::string::npos) continue;
        if (controllers.empty()) {
            keep(Tightest(cgroupRoot, path, [](const fs::path& d) { return ReadCpuMax(d / "cpu.max"); }));
            continue;
        }
        // Names are compared whole, so cpuset is not taken for cpu.
        std::istringstream names(controllers);
        for (std::string n; std::getline(names, n, ',');)
            if (n == "cpu") {
                // Mounted as cpu/, or with cpuacct as cpu,cpuacct/ (cpu/ is then often a link to it).
                for (const char* mount : {"cpu", "cpu,cpuacct", "cpuacct,cpu"})
                    if (std::error_code ec; fs::is_directory(cgroupRoot / mount, ec)) {
                        keep(Tightest(cgroupRoot / mount, path, ReadCfs));
                        break;
                    }
            }
    }
    return best;
}

int UsableCpus() {
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails when the kernel's mask does not fit cpu_set_t; the hardware count, which may be 0,
    // then stands in.
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
    if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    const std::string self = eng::ReadWholeFile("/proc/self/cgroup").value_or("");
    // 1.5 CPUs round up to 2 and 0.5 to 1; the small subtraction keeps a rounding error just above
    // a whole number from adding one.
    if (std::optional<double> limit = CgroupCpuLimit("/sys/fs/cgroup", self))
        cpus = std::min(cpus, static_cast<int>(std::ceil(*limit - 1e-9)));
    return std::max(1, cpus);
}

}  // namespace sim
