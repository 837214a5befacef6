// The simulator's default worker count: the CPU quota of the process's control group, read the
// way a container sets it (a made-up /sys/fs/cgroup tree), and the affinity mask.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "UsableCpus.h"

namespace {

namespace fs = std::filesystem;

// Builds a control group tree of plain files in the temp folder and checks the CPU limit
// sim::CgroupCpuLimit reads from it, then checks sim::UsableCpus against the real affinity mask.
// Each case has its own FakeCgroups, whose destructor clears the tree before the next case uses
// the same path, so no quota file leaks from one case into another.
struct FakeCgroups {
    fs::path root = fs::temp_directory_path() / ("snooze-cgroup-" + std::to_string(::getpid()));
    FakeCgroups() { fs::create_directories(root); }
    ~FakeCgroups() { fs::remove_all(root); }
    void Write(const std::string& file, const std::string& text) const {
        fs::create_directories((root / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on file before
        // the limit is read.
        std::ofstream(root / file) << text;
    }
};

TEST(UsableCpus, TheTightestQuotaOfTheGroupAndItsAncestorsCounts) {
    struct Case {
        const char* what;
        const char* selfCgroup;
        std::vector<std::pair<const char*, const char*>> files;
        std::optional<double> cpus;
    };
    // The limit is quota divided by period: 150000 / 100000 = 1.5. For /a/b the group allows 4 and
    // its parent 2, so 2 counts. An empty optional means no limit.
    const Case cases[] = {
        {"unified: a pod limited to 1.5 CPUs",
         "0::/kubepods/pod1\n",
         {{"kubepods/pod1/cpu.max", "150000 100000\n"}, {"kubepods/cpu.max", "max 100000\n"}},
         1.5},
        {"unified: the parent is tighter",
         "0::/a/b\n",
         {{"a/b/cpu.max", "400000 100000\n"}, {"a/cpu.max", "200000 100000\n"}},
         2.0},
        {"unified: no limit anywhere",
         "0::/a\n",
         {{"a/cpu.max", "max 100000\n"}, {"cpu.max", "max 100000\n"}},
         std::nullopt},
        {"older hierarchy: cpu,cpuacct mount",
         "4:cpu,cpuacct:/docker/x\n2:memory:/docker/x\n",
         {{"cpu,cpuacct/docker/x/cpu.cfs_quota_us", "300000\n"},
          {"cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"}},
         3.0},
        {"older hierarchy: -1 is no limit",
         "1:cpu:/\n",
         {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
        {"a garbled file is no limit", "0::/g\n", {{"g/cpu.max", "lots\n"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCgroups fake;
        for (auto& [file, text] : c.files) fake.Write(file, text);
        const std::optional<double> got = sim::CgroupCpuLimit(fake.root, c.selfCgroup);
        // Past this line both optionals are set or both are empty, so testing got alone is enough
        // to read c.cpus.
        ASSERT_EQ(got.has_value(), c.cpus.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.cpus);
        }
    }
}

TEST(UsableCpus, NeverMoreThanTheAffinityMaskAllows) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    const int allowed = CPU_COUNT(&set);
    const int n = sim::UsableCpus();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, allowed);
    // Narrowed to one CPU (as `taskset -c 0` would), the count follows.
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU of the current mask, not CPU 0, which this process may not be allowed to
    // use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // UsableCpus was already called above, so it has to read the mask anew and not keep its first
    // answer.
    EXPECT_EQ(sim::UsableCpus(), 1);
    // Without this the tests that follow in the same process would stay on one CPU.
    sched_setaffinity(0, sizeof set, &set);
}

}  // namespace
