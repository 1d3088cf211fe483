#pragma once
// The Tarvel USB phones: the hook switch comes in input reports, which the service asks for
// whenever none is waiting.

#include "devices/basic_phone.h"
#include "devices/tarvel_protocol.h"

namespace usb_devices {

class tarvel_phone : public basic_phone {
public:
    static constexpr std::uint16_t vendor = 0x04D8;
    static constexpr std::uint16_t product = 0x6FB0;

    tarvel_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound);

    bool open() override;
    bool poll() override;
    void close() override;

protected:
    tarvel_phone(telebridge::event_loop& loop, audio_devices::sound_system& sound, std::uint16_t product_id,
                 volume_levels levels);

private:
    bool send_report(const tarvel::report& report);
    void mute_monitor_path();
    std::string ids() const;
};

class tarvel_phone_gen2 : public tarvel_phone {
public:
    static constexpr std::uint16_t product = 0x6FB1;
    tarvel_phone_gen2(telebridge::event_loop& loop, audio_devices::sound_system& sound);
};

}  // namespace usb_devices
