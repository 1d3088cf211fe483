#pragma once
// Paths of call recordings, each deleted as soon as nothing holds the file open.

#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace h323_iax2 {

class recording_list
{
public:
    recording_list() = default;
    recording_list(const recording_list&) = delete;
    recording_list& operator=(const recording_list&) = delete;
    ~recording_list();

    // Purges, then appends the path.
    void add(const std::wstring& path);
    void cleanup();
    std::vector<std::wstring> paths() const;

private:
    // Under the mutex: drops every entry whose file is gone or could be removed now.
    void purge_recordings();

    mutable std::mutex mutex_;
    std::list<std::wstring> paths_;
};

}  // namespace h323_iax2
