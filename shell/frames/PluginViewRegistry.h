#pragma once
// The process-wide map from a module's document to the plug-in view that shows it: a document has
// at most one view at a time. Views enter and leave it on the GUI thread; readers may be on any
// thread, so every access takes the lock and readers get a copy or a single answer.
#include <harbor/HBView.h>

#include <vector>

namespace Harbor_Base
{
class HB_PluginView;

namespace PluginViewRegistry
{
// False, and nothing changes, when the document has a view already.
bool Insert(IHBView* document, HB_PluginView* view);
// Only the entry of this view goes.
void Remove(IHBView* document, const HB_PluginView* view);
HB_PluginView* Find(IHBView* document);
// The views in the map's order (by document address).
std::vector<HB_PluginView*> Views();
} // namespace PluginViewRegistry
} // namespace Harbor_Base
