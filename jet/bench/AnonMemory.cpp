/*
 * Samples the anonymous resident memory of this process and of one child from a thread of its own,
 * finds the child by its parent pid and command name, and keeps the peak of their sum. start runs
 * sample every few milliseconds until stop, which takes one last sample and joins; read the peaks
 * after stop.
 */
#include "AnonMemory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bench {

namespace {

// RssAnon of /proc/<pid>/status in kilobytes; -1 when the process is gone.
long rssAnonKb(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    // strtol reads the value after the 8-character prefix, skipping the padding blanks and
    // stopping at the kB unit.
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::strtol(line.c_str() + 8, nullptr, 10);
    return -1;
}

// The parent pid from /proc/<pid>/stat, whose second field (the name) may hold blanks.
long parentOf(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' ends the name, so blanks inside it cannot shift the fields: in "12 (a b) S 7
    // ...", the state is S and the parent is 7.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(text.substr(close + 1));
    char state = 0;
    long parent = -1;
    rest >> state >> parent;
    return parent;
}

std::string commandOf(const std::string& pid)
{
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

AnonMemoryPeak::AnonMemoryPeak(std::string childName) : childName_(std::move(childName)) {}

AnonMemoryPeak::~AnonMemoryPeak()
{
    stop();
}

void AnonMemoryPeak::start()
{
    running_ = true;
    sampler_ = std::thread([this] {
        while (running_) {
            sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the peak lasts: the table only grows
        }
        sample();
    });
}

void AnonMemoryPeak::stop()
{
    // Makes stop without start, or a second stop from the destructor, do nothing.
    if (!sampler_.joinable())
        return;
    running_ = false;
    sampler_.join();
}

int AnonMemoryPeak::findChild() const
{
    const long self = long(::getpid());
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const std::string pid = entry->d_name;
        if (parentOf(pid) == self && commandOf(pid) == childName_) {
            found = std::atoi(pid.c_str());
            break;
        }
    }
    ::closedir(proc);
    return found;
}

void AnonMemoryPeak::sample()
{
    const long self = rssAnonKb("self");
    long child = child_ > 0 ? rssAnonKb(std::to_string(child_)) : -1;
    // The remembered child is gone or was never found, so look again and count 0 until one
    // appears.
    if (child < 0) {
        child_ = findChild();
        child = child_ > 0 ? rssAnonKb(std::to_string(child_)) : 0;
        if (child < 0)
            child = 0;
    }
    ++samples_;
    if (child > childPeakKb_)
        childPeakKb_ = child;
    // The self share is taken at the peak of the sum, while the child's own peak may come from
    // another sample: readings (100, 50) then (130, 10) leave peak 150, self 100 and child peak
    // 50.
    if (self + child > peakKb_) {
        peakKb_ = self + child;
        selfAtPeakKb_ = self;
    }
}

}  // namespace bench
