#pragma once
// A program run as a script runs it: a fresh process, its output thrown away, waited for.

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace orna::bench
{

/// What one run took: wall time, and processor time (user and system), in seconds.
struct TRunCost {
    double Wall = 0;
    double Processor = 0;
};

/// Runs Argv (its first entry the program's path); false unless it exits with 0.
inline bool RunQuietly(const std::vector<std::string>& Argv, TRunCost* Cost = nullptr)
{
    std::vector<std::string> args = Argv;
    std::vector<char*> ptrs;
    for (std::string& a : args) {
        ptrs.push_back(a.data());
    }
    ptrs.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, ptrs[0], &files, nullptr, ptrs.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    const bool ended = spawned == 0 && ::wait4(pid, &status, 0, &usage) == pid;
    if (Cost) {
        Cost->Wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        Cost->Processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace orna::bench
