/*
 * Implements the hidapi C functions over a list of made-up devices in memory, so handset code runs
 * unchanged without hardware. Tests add devices and script them through device objects, while the
 * code under test opens, writes and reads through hid_* calls. Both sides work on the same shared
 * state, guarded by a single bus lock because they may be on different threads. The lock is not
 * recursive, so nothing that runs under it, a responder included, may call back in.
 */
#include "fake_hidapi.h"

#include <hidapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

struct fake_hid::device::state {
    model m;
    // An unplugged device stays on the bus list, but can no longer be found or opened, and its
    // open handles fail.
    bool plugged = true;
    bool short_writes = false;
    // Reports waiting to be read, oldest first.
    std::deque<bytes> input;
    std::vector<bytes> writes;
    // Counts successful opens and never goes down, unlike open_handles, which returns to 0 once
    // each handle is closed.
    int opens = 0;
    int open_handles = 0;
    int reads = 0;
};

// Completes the type that hidapi.h only declares. The shared pointer keeps the device's state
// alive for an open handle even after reset() has emptied the bus.
struct hid_device_ {
    std::shared_ptr<fake_hid::device::state> dev;
};

namespace fake_hid {
namespace {

std::mutex& bus_lock()
{
    static std::mutex m;
    return m;
}

std::vector<std::shared_ptr<device::state>>& bus()
{
    static std::vector<std::shared_ptr<device::state>> devices;
    return devices;
}

wchar_t* dup_wide(const std::wstring& s)
{
    // calloc supplies the terminating zero and pairs with the std::free in hid_free_enumeration.
    auto* p = static_cast<wchar_t*>(std::calloc(s.size() + 1, sizeof(wchar_t)));
    std::copy(s.begin(), s.end(), p);
    return p;
}

int copy_string(const std::wstring& s, bool fails, wchar_t* out, size_t maxlen)
{
    if (fails || !out || maxlen == 0)
        return -1;
    // Leaves room for the terminator and cuts longer text without an error: with maxlen 4,
    // "Tarvel" becomes "Tar".
    const size_t n = std::min(s.size(), maxlen - 1);
    std::copy_n(s.begin(), n, out);
    out[n] = 0;
    return 0;
}

}  // namespace

void device::unplug()
{
    std::lock_guard<std::mutex> g(bus_lock());
    state_->plugged = false;
}

void device::short_writes(bool on)
{
    std::lock_guard<std::mutex> g(bus_lock());
    state_->short_writes = on;
}

void device::push_input(bytes report)
{
    std::lock_guard<std::mutex> g(bus_lock());
    state_->input.push_back(std::move(report));
}

void device::set_responder(std::function<void(const bytes&, std::deque<bytes>&)> r)
{
    std::lock_guard<std::mutex> g(bus_lock());
    state_->m.responder = std::move(r);
}

std::vector<bytes> device::writes() const
{
    std::lock_guard<std::mutex> g(bus_lock());
    return state_->writes;
}

void device::clear_writes()
{
    std::lock_guard<std::mutex> g(bus_lock());
    state_->writes.clear();
}

int device::opens() const
{
    std::lock_guard<std::mutex> g(bus_lock());
    return state_->opens;
}

int device::open_handles() const
{
    std::lock_guard<std::mutex> g(bus_lock());
    return state_->open_handles;
}

int device::reads() const
{
    std::lock_guard<std::mutex> g(bus_lock());
    return state_->reads;
}

void reset()
{
    std::lock_guard<std::mutex> g(bus_lock());
    // Only the list is emptied; device objects and open handles keep their state, but
    // open_handles() no longer counts them.
    bus().clear();
}

device add(model m)
{
    auto s = std::make_shared<device::state>();
    s->m = std::move(m);
    std::lock_guard<std::mutex> g(bus_lock());
    // Order of adding matters: hid_open takes the first plugged device with matching ids.
    bus().push_back(s);
    return device(s);
}

int open_handles()
{
    std::lock_guard<std::mutex> g(bus_lock());
    int n = 0;
    for (const auto& d : bus())
        n += d->open_handles;
    return n;
}

}  // namespace fake_hid

using fake_hid::bus;
using fake_hid::bus_lock;

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void) { return 0; }
int HID_API_EXPORT HID_API_CALL hid_exit(void) { return 0; }

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                   unsigned short product_id)
{
    std::lock_guard<std::mutex> g(bus_lock());
    hid_device_info* head = nullptr;
    // Points at the link to fill next, so entries keep bus order and the first needs no special
    // case. The zeroed next of the last entry ends the list.
    hid_device_info** tail = &head;
    for (const auto& d : bus()) {
        // A zero id matches any device, as in hidapi.
        if (!d->plugged || (vendor_id && d->m.vendor_id != vendor_id) ||
            (product_id && d->m.product_id != product_id))
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = static_cast<char*>(std::calloc(d->m.path.size() + 1, 1));
        std::memcpy(info->path, d->m.path.c_str(), d->m.path.size());
        info->vendor_id = d->m.vendor_id;
        info->product_id = d->m.product_id;
        info->manufacturer_string = fake_hid::dup_wide(d->m.manufacturer);
        info->product_string = fake_hid::dup_wide(d->m.product);
        info->serial_number = fake_hid::dup_wide(L"");
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs->serial_number);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t*)
{
    std::lock_guard<std::mutex> g(bus_lock());
    for (const auto& d : bus()) {
        if (d->plugged && d->m.vendor_id == vendor_id && d->m.product_id == product_id) {
            // A matching device set to fail ends the search; later ones with the same ids are not
            // tried.
            if (d->m.open_fails)
                return nullptr;
            ++d->opens;
            ++d->open_handles;
            return new hid_device_{d};
        }
    }
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    std::lock_guard<std::mutex> g(bus_lock());
    auto& s = *dev->dev;
    if (!s.plugged)
        return -1;
    fake_hid::bytes written(data, data + length);
    // Recorded before the short-write check, so writes() also shows those reported as short.
    s.writes.push_back(written);
    // Reports one byte too few, 16 for a 17-byte report, and skips the responder, so no reply is
    // queued.
    if (s.short_writes)
        return static_cast<int>(length) - 1;
    // Replies land in the input queue at once, ready for the next read.
    if (s.m.responder)
        s.m.responder(written, s.input);
    return static_cast<int>(length);
}

// Never waits, whatever time-out is passed: an empty queue gives 0 straight away.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int)
{
    std::lock_guard<std::mutex> g(bus_lock());
    auto& s = *dev->dev;
    ++s.reads;
    // Checked before the queue, so reports still waiting when the device is unplugged are not
    // delivered.
    if (!s.plugged)
        return -1;
    if (s.input.empty())
        return 0;  // time-out
    const fake_hid::bytes report = std::move(s.input.front());
    s.input.pop_front();
    // A report longer than the buffer is cut, and the rest is gone with the pop.
    const size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    {
        // The lock is released before the delete, which may drop the last reference to the state
        // and destroy its responder.
        std::lock_guard<std::mutex> g(bus_lock());
        --dev->dev->open_handles;
    }
    delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    std::lock_guard<std::mutex> g(bus_lock());
    return fake_hid::copy_string(dev->dev->m.manufacturer, dev->dev->m.manufacturer_fails, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    std::lock_guard<std::mutex> g(bus_lock());
    return fake_hid::copy_string(dev->dev->m.product, dev->dev->m.product_fails, string, maxlen);
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device*) { return L"fake device error"; }

}  // extern "C"
