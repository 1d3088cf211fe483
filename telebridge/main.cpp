/*
 * Creates the service process, prepares it with the arguments, runs it and returns its result.
 */
#include "devices/manager.h"
#include "process/service_process.h"

int main(int argc, char** argv, char** envp)
{
    auto* p = new telebridge::process({audio_devices::make_device_manager, nullptr, 8888});
    p->pre_initialise(argc, argv, envp);
    const int result = p->run();
    delete p;
    return result;
}
