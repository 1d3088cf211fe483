/*
 * Builds a synthetic settings document in memory and packs it for loading. LargeSettingsText
 * appends XML to a single string in nested loops, layouts around bars around controls, and
 * PackSettings deflates such a text behind a 12-byte header. Neither function keeps state between
 * calls, so equal arguments give an equal text.
 */
#include "LargeSettings.h"

#include <cstdint>
#include <cstring>

#include <zlib.h>

std::string LargeSettingsText(std::size_t layouts, std::size_t barsPerLayout, std::size_t controlsPerBar,
                              bool spelledOut)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Application>\n"
                       "\t<ServiceParams name=\"\" displayName=\"\" />\n"
                       "\t<GUIParams configuration=\"BENCH\" mdiMode=\"false\">\n"
                       "\t\t<StatusBar>\n\t\t\t<Pane type=\"Usr1\" />\n\t\t\t<Pane type=\"Num\" />\n\t\t</StatusBar>\n"
                       "\t\t<ThemeOptions>\n\t\t\t<CommandBars theme=\"Whidbey\">\n\t\t\t\t<HiddenCommands />\n"
                       "\t\t\t\t<UsedCommands />\n\t\t\t</CommandBars>\n\t\t</ThemeOptions>\n"
                       "\t\t<SplashScreens />\n\t\t<Layouts>\n";
    // Runs on across bars and layouts instead of restarting, so control ids do not repeat within
    // the first 30000 controls. With 10 layouts, 20 bars and 50 controls the ids go from 1001 to
    // 11000.
    unsigned command = 1000;
    for (std::size_t l = 0; l < layouts; ++l) {
        // The XML declaration promises UTF-8, so these narrow literals must reach the string as
        // UTF-8 bytes.
        text += "\t\t\t<Layout id=\"" + std::to_string(l + 1) + "\" version=\"1\" name=\"Раскладка " + std::to_string(l) +
                "\">\n\t\t\t\t<CommandBars>\n";
        for (std::size_t b = 0; b < barsPerLayout; ++b) {
            // Bar ids restart at 100 in each layout and are therefore unique only within their
            // layout.
            text += "\t\t\t\t\t<CommandBar type=\"Normal\" id=\"" + std::to_string(100 + b) +
                    "\">\n\t\t\t\t\t\t<Title>Панель " + std::to_string(b) + "</Title>\n\t\t\t\t\t\t<Controls>\n";
            for (std::size_t c = 0; c < controlsPerBar; ++c, ++command) {
                // Keeps ids within 1 to 30000: command 29999 gives 30000, and command 30000 wraps
                // to 1.
                const std::string id = std::to_string(command % 30000 + 1);
                text += "\t\t\t\t\t\t\t<Control type=\"Button\" id=\"" + id + "\">\n";
                if (spelledOut)
                    text += "\t\t\t\t\t\t\t\t<IconId>0</IconId>\n\t\t\t\t\t\t\t\t<HelpId>0</HelpId>\n"
                            "\t\t\t\t\t\t\t\t<Wrap>true</Wrap>\n\t\t\t\t\t\t\t\t<Enabled>true</Enabled>\n"
                            "\t\t\t\t\t\t\t\t<HideFlags>0</HideFlags>\n\t\t\t\t\t\t\t\t<Flags>0</Flags>\n";
                // Controls 0, 10, 20 and so on of a bar begin a group in both forms; the explicit
                // false appears only when spelled out.
                if (c % 10 == 0 || spelledOut)
                    text += std::string("\t\t\t\t\t\t\t\t<BeginGroup>") + (c % 10 == 0 ? "true" : "false") +
                            "</BeginGroup>\n";
                text += "\t\t\t\t\t\t\t\t<Caption>&amp;Команда " + id + "</Caption>\n"
                        "\t\t\t\t\t\t\t\t<TooltipText>Команда " + id + "</TooltipText>\n"
                        "\t\t\t\t\t\t\t\t<DescriptionText>Выполнить команду " + id + "</DescriptionText>\n"
                        "\t\t\t\t\t\t\t\t<Category>Категория " + std::to_string(c % 7) + "</Category>\n";
                if (spelledOut)
                    text += "\t\t\t\t\t\t\t\t<ButtonStyle>Automatic</ButtonStyle>\n";
                text += "\t\t\t\t\t\t\t</Control>\n";
            }
            text += "\t\t\t\t\t\t</Controls>\n\t\t\t\t\t</CommandBar>\n";
        }
        text += "\t\t\t\t</CommandBars>\n\t\t\t\t<DockingPanes />\n\t\t\t\t<Resources>\n"
                "\t\t\t\t\t<Resource type=\"Accel\" id=\"1000\" shortcut=\"Ctrl+1\" />\n"
                "\t\t\t\t</Resources>\n\t\t\t</Layout>\n";
    }
    text += "\t\t</Layouts>\n\t</GUIParams>\n\t<Strings />\n</Application>\n";
    return text;
}

std::vector<unsigned char> PackSettings(const std::string& text)
{
    // The worst-case size, so compress2 cannot run out of room. The variable is the capacity going
    // in and the real packed length coming out.
    uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> packed(12 + packedSize);
    compress2(packed.data() + 12, &packedSize, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    // Filled after compress2, because only then does packedSize hold the real length. The header
    // is the tag at bytes 0 to 3, the plain size at 4 to 7 and the packed size at 8 to 11, both in
    // the machine's byte order.
    const std::uint32_t sizes[2] = {static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(packedSize)};
    std::memcpy(packed.data(), "!CMP", 4);
    std::memcpy(packed.data() + 4, sizes, sizeof sizes);
    // Cuts off the part of the worst-case buffer that the compressed data did not use.
    packed.resize(12 + packedSize);
    return packed;
}
