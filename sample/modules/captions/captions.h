#pragma once

#include <string>

// The texts that change while the game runs.
namespace Sample {

// "Release 1".
std::string ReleaseCaption(int release);

// "Background download: 50%", for a progress from 0 to 1.
std::string DownloadCaption(float progress);

}  // namespace Sample
