// A wx program with one frame: the second baseline of the shell's start-up time.
#include <wx/wx.h>

namespace
{
class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare", wxPoint(0, 0), wxSize(800, 600));
        frame->Show();
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP(BareApp);
