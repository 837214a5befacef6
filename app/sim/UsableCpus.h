#pragma once
// How many CPUs this process may keep busy: the CPUs its affinity mask allows, lowered to its
// control group's CPU quota (a container's CPU limit) where one is set. The simulator starts
// that many workers unless told otherwise.
#include <filesystem>
#include <optional>
#include <string_view>

namespace sim {

/// The CPU quota of the group named in `procSelfCgroup` (the text of /proc/self/cgroup) and
/// its ancestors, in CPUs (1.5 for "150000 100000"), read under `cgroupRoot`; both the unified
/// hierarchy (cpu.max) and the older one (cpu.cfs_quota_us / cpu.cfs_period_us). Nothing when
/// no group sets one.
std::optional<double> CgroupCpuLimit(const std::filesystem::path& cgroupRoot, std::string_view procSelfCgroup);

/// min(CPUs in the affinity mask, the quota rounded up), at least 1.
int UsableCpus();

}  // namespace sim
