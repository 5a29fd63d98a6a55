#pragma once

namespace Sample {

// Fills the debug menu with an entry of each kind and creates its host. Q opens it. The entries act
// on the first scene, and do nothing while that is not loaded.
void InstallCheats();

}  // namespace Sample
