/*
 * Offers a device manager without handsets; the loop must outlive it.
 */
#pragma once

#include "calls/device_manager_interface.h"

namespace audio_devices {

std::unique_ptr<device_manager_interface> make_placeholder_device_manager(telebridge::event_loop& loop);

}  // namespace audio_devices
