#pragma once

namespace Sample {

void InstallCheats();

}  // namespace Sample
