#pragma once
// The peak anonymous resident memory (RssAnon) of this process and of one child program added
// up, sampled from /proc by a thread of its own while the caller works. Pages of mapped files are
// the kernel's cache and do not count.
#include <atomic>
#include <string>
#include <thread>

namespace bench {

class AnonMemoryPeak {
public:
    // childName: the child's command name as /proc/<pid>/comm gives it.
    explicit AnonMemoryPeak(std::string childName);
    ~AnonMemoryPeak();
    AnonMemoryPeak(const AnonMemoryPeak&) = delete;
    AnonMemoryPeak& operator=(const AnonMemoryPeak&) = delete;

    void start();
    void stop();

    double peakMib() const { return double(peakKb_) / 1024; }           // both added up
    double selfAtPeakMib() const { return double(selfAtPeakKb_) / 1024; }  // this process's share then
    double childPeakMib() const { return double(childPeakKb_) / 1024; }
    int samples() const { return samples_; }

private:
    void sample();
    int findChild() const;

    std::string childName_;
    std::thread sampler_;
    std::atomic<bool> running_{false};
    int child_ = -1;
    long peakKb_ = 0;
    long selfAtPeakKb_ = 0;
    long childPeakKb_ = 0;
    int samples_ = 0;
};

}  // namespace bench
