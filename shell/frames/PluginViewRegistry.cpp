/*
 * Keeps the pairs of document and view in one map, made on first use and guarded by one mutex. The
 * lock covers the map alone, not the lifetime of the views whose pointers are handed out.
 */
#include "frames/PluginViewRegistry.h"

#include <map>
#include <mutex>

namespace Harbor_Base::PluginViewRegistry
{
namespace
{
struct Registry
{
    std::mutex lock;
    std::map<IHBView*, HB_PluginView*> views;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

bool Insert(IHBView* document, HB_PluginView* view)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    // emplace leaves an existing entry as it is and reports false, which is how a second view is
    // refused.
    return registry.views.emplace(document, view).second;
}

void Remove(IHBView* document, const HB_PluginView* view)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto it = registry.views.find(document);
    if (it != registry.views.end() && it->second == view)
        registry.views.erase(it);
}

HB_PluginView* Find(IHBView* document)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto it = registry.views.find(document);
    return it == registry.views.end() ? nullptr : it->second;
}

std::vector<HB_PluginView*> Views()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    // Callers walk a copy, so they may call Insert or Remove meanwhile without locking the mutex
    // twice.
    std::vector<HB_PluginView*> views;
    views.reserve(registry.views.size());
    for (const auto& entry : registry.views)
        views.push_back(entry.second);
    return views;
}
} // namespace Harbor_Base::PluginViewRegistry
