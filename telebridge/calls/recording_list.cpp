#include "calls/recording_list.h"

#include <filesystem>

namespace h323_iax2 {

recording_list::~recording_list()
{
    std::lock_guard lock(mutex_);
    purge_recordings();
}

void recording_list::add(const std::wstring& path)
{
    std::lock_guard lock(mutex_);
    purge_recordings();
    paths_.push_back(path);
}

void recording_list::cleanup()
{
    std::lock_guard lock(mutex_);
    purge_recordings();
}

std::vector<std::wstring> recording_list::paths() const
{
    std::lock_guard lock(mutex_);
    return {paths_.begin(), paths_.end()};
}

void recording_list::purge_recordings()
{
    for (auto it = paths_.begin(); it != paths_.end();) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(it->c_str(), ec);
        // A file that is still being written (or read) cannot be removed yet: try again later.
        const bool keep = exists && !std::filesystem::remove(it->c_str(), ec);
        it = keep ? std::next(it) : paths_.erase(it);
    }
}

}  // namespace h323_iax2
