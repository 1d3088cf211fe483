#pragma once
// What a frame's children offer it: bars that take an edge of its client area in RecalcLayout,
// and sources of command-state updates that the frame asks at idle time.
#include <windows.h>

namespace AppFrame
{
class FrameWnd;

class ControlBar
{
public:
    enum class Edge
    {
        Top,
        Bottom,
        Left,
        Right
    };

    virtual HWND GetBarWindow() const = 0;
    virtual Edge GetBarEdge() const = 0;
    // The bar's thickness across its edge when it is `length` long along it.
    virtual int CalcBarThickness(int length) const = 0;
    // Hidden bars take no room. The base follows the window's visibility.
    virtual BOOL IsBarVisible() const;
    // Moves the bar to its place (frame client coordinates). The base moves its window.
    virtual void PlaceBar(const RECT& rect);

protected:
    ~ControlBar() = default;
};

// What takes the area that the bars leave in place of the child 0xE900: a docking-pane manager
// places its panes there and the child in what they leave.
class ClientAreaLayout
{
public:
    // area: frame client coordinates.
    virtual void PlaceClientArea(FrameWnd& frame, const RECT& area) = 0;

protected:
    ~ClientAreaLayout() = default;
};

class CommandUpdateSource
{
public:
    // Sends the update of each of the source's commands to the target now (CmdUI::DoUpdate).
    virtual void UpdateCommands(FrameWnd& target, BOOL disableIfNoHandler) = 0;

protected:
    ~CommandUpdateSource() = default;
};
} // namespace AppFrame
