#pragma once
// The shell's own service: registration from the settings' ServiceParams; its run creates the
// built-in procedures, loads and starts the modules, waits until it is told to stop, and shuts
// the modules down.
#include "service/Service.h"

#include <atomic>
#include <cstdint>
#include <functional>

struct HB_ServiceSettings;

namespace Harbor_Base
{
// What the service takes from the rest of the shell. Every step runs on the service's thread,
// the module steps without a progress sink.
struct ServiceFrameEnvironment
{
    std::function<void()> createBuiltIns;       // kept in the process-wide pointer
    std::function<void()> unregisterBuiltIns;   // only when they exist; the application deletes them
    std::function<void()> loadModules;
    std::function<void()> startModules;
    std::function<void()> notifyModulesShutdown;
    std::function<void()> unloadModules;
    std::function<void()> stopWorker;           // stop request, wake-up, wait without time limit
};

class HB_MainFrame_Service : public Shared::Primitives::Service
{
public:
    static constexpr unsigned kPollMs = 100;

    // Copies the registration; DependsOn is split at every ';', empty pieces left out.
    HB_MainFrame_Service(const HB_ServiceSettings& settings, ServiceFrameEnvironment environment);
    // Stops the worker, unregisters the built-ins, unloads the modules, then reports stopped.
    ~HB_MainFrame_Service() override;

    bool StopRequested() const { return m_stopRequest.load(std::memory_order_acquire) != 0; }

    // Public for the tests; the entry routine and the control handler call them otherwise.
    void Run() override;
    void OnStop() override;
    void OnShutdown() override;

private:
    ServiceFrameEnvironment m_environment;
    // Written by the control handler on the dispatcher's thread, read by Run on the service's.
    std::atomic<std::uint32_t> m_stopRequest{0};
};
} // namespace Harbor_Base
