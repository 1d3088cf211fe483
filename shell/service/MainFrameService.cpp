/*
 * Runs the shell as a service: the constructor copies the registration, Run takes the modules from
 * loading to their shutdown notice, and the destructor takes down the rest. The work itself is in
 * the environment's functions, where an empty one is skipped. The control handler and Run meet
 * only in m_stopRequest.
 */
#include "service/MainFrameService.h"

#include "AppSettings.h"

namespace Harbor_Base
{
namespace
{
// The destructor's steps go on whatever one of them throws.
void Step(const std::function<void()>& step) noexcept
{
    if (!step)
        return;
    try
    {
        step();
    }
    catch (...)
    {
    }
}

// Unlike Step this lets an exception through, so a failed start-up step ends Run before the later
// ones.
void Call(const std::function<void()>& step)
{
    if (step)
        step();
}
} // namespace

HB_MainFrame_Service::HB_MainFrame_Service(const HB_ServiceSettings& settings, ServiceFrameEnvironment environment)
    : m_environment(std::move(environment))
{
    m_name = settings.name;
    m_displayName = settings.displayName;
    m_description = settings.Description;
    m_controlsAccepted = static_cast<std::uint32_t>(settings.ControlsAccepted);
    m_startType = static_cast<std::uint32_t>(settings.StartType);
    m_interactive = settings.interactive;
    const std::wstring& dependsOn = settings.DependsOn;
    // "A;;B" gives the pieces "A", "" and "B"; npos marks the last one.
    for (std::size_t begin = 0;;)
    {
        const std::size_t end = dependsOn.find(L';', begin);
        AddDependency(dependsOn.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
        if (end == std::wstring::npos)
            break;
        begin = end + 1;
    }
}

HB_MainFrame_Service::~HB_MainFrame_Service()
{
    Step(m_environment.stopWorker);
    Step(m_environment.unregisterBuiltIns);
    Step(m_environment.unloadModules);
}

void HB_MainFrame_Service::Run()
{
    Call(m_environment.createBuiltIns);
    Call(m_environment.loadModules);
    Call(m_environment.startModules);
    while (!StopRequested())
        Sleep(kPollMs);
    Call(m_environment.notifyModulesShutdown);
}

void HB_MainFrame_Service::OnStop()
{
    m_stopRequest.store(1, std::memory_order_release);
}

void HB_MainFrame_Service::OnShutdown()
{
    m_stopRequest.store(1, std::memory_order_release);
}
} // namespace Harbor_Base
