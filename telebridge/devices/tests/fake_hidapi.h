#pragma once
// Scripted HID devices behind hidapi's C interface, linked by tests in place of the real library.
// Every write is recorded; replies are queued by each model's responder.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fake_hid {

using bytes = std::vector<std::uint8_t>;

struct model {
    unsigned short vendor_id = 0;
    unsigned short product_id = 0;
    std::string path;
    std::wstring manufacturer;
    std::wstring product;
    bool manufacturer_fails = false;
    bool product_fails = false;
    bool open_fails = false;
    // Called with every accepted write; may queue input reports (the device's replies).
    std::function<void(const bytes& written, std::deque<bytes>& input)> responder;
};

// A device added to the fake bus. All members lock the bus, so a test may script a device while
// the device thread talks to it.
class device {
public:
    struct state;
    explicit device(std::shared_ptr<state> s) : state_(std::move(s)) {}

    void unplug();                  // reads and writes fail, enumeration and opens miss it
    void short_writes(bool on);     // writes answer one byte less than asked
    void push_input(bytes report);  // queue an input report
    void set_responder(std::function<void(const bytes&, std::deque<bytes>&)> r);
    std::vector<bytes> writes() const;
    void clear_writes();
    int opens() const;        // successful hid_open calls so far
    int open_handles() const; // handles currently open
    int reads() const;        // hid_read_timeout calls so far

private:
    std::shared_ptr<state> state_;
};

// Forgets every device; handles still open keep working on their own copy of the state.
void reset();
device add(model m);
// Handles open on any device.
int open_handles();

}  // namespace fake_hid
