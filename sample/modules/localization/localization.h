#pragma once

#include "data/data.h"

namespace Sample {

// Installs the service locator, and through it the text manager. Call it before any label starts.
void InstallLocalization();

// Gives every localised label its text again.
void SetLanguage(Language language);

}  // namespace Sample
