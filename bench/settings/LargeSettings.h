#pragma once
// Generated settings texts for the load benchmark.
#include <cstddef>
#include <string>
#include <vector>

// A valid settings document (UTF-8) with the given numbers of layouts, bars per layout and
// controls per bar. Spelled out, every control also states each value it could leave to its
// default, so that no control value is absent.
std::string LargeSettingsText(std::size_t layouts, std::size_t barsPerLayout, std::size_t controlsPerBar,
                              bool spelledOut = false);

// The text in the packed form that the program embeds.
std::vector<unsigned char> PackSettings(const std::string& text);
