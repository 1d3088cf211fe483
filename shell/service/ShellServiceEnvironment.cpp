// The service's environment on the shell's own module manager and worker thread.
#include "service/ServiceBranch.h"

#include "bus/WorkerThread.h"
#include "modules/ModuleManager.h"

namespace Harbor_Base
{
// The lambdas look up ModuleManager and WorkerThread when a step runs, so building the environment
// touches neither. createBuiltIns and unregisterBuiltIns are not set here.
ServiceFrameEnvironment ShellServiceEnvironment()
{
    ServiceFrameEnvironment environment;
    environment.loadModules = [] { ModuleManager::Instance().LoadModules(nullptr); };
    environment.startModules = [] { ModuleManager::Instance().StartModules(nullptr); };
    environment.notifyModulesShutdown = [] { ModuleManager::Instance().NotifyModulesShutdown(nullptr); };
    environment.unloadModules = [] { ModuleManager::Instance().UnloadModules(nullptr); };
    // Stop has to come before Wait: the wait is without limit, so nothing else here would end it.
    environment.stopWorker = [] {
        WorkerThread& worker = WorkerThread::Instance();
        worker.Stop();
        worker.Wait(INFINITE);
    };
    return environment;
}
} // namespace Harbor_Base
