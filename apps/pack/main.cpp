/*
 * Reads a manifest, packs it into the chosen destinations and prints the resulting hash. Standard
 * output carries the hash or the help text, and failures go to standard error, so a script can
 * capture the hash directly. The exit code is 0 for success or help, 1 for a failed pack and 2 for
 * bad arguments.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "pack/packer.h"

int main(int argc, char** argv) {
  std::filesystem::path manifest;
  Pack::Destination destination;

  CLI::App app(
      "Turns a content manifest into catalogs and bundles, and prints the catalog's hash.");
  app.add_option("manifest", manifest, "The JSON manifest")->required()->check(CLI::ExistingFile);
  // At least one option of the group has to be given, and both may be, so a run from here always
  // names a destination.
  CLI::App* outputs = app.add_option_group("Outputs")->require_option();
  outputs->add_option("--app", destination.AppFolder, "The application's streaming-assets folder");
  outputs->add_option("--web-root", destination.WebRoot, "The folder that the server serves");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 2;
  }

  try {
    std::cout << Pack::PackRelease(Pack::Manifest::Read(manifest), destination) << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tidewell-pack: " << error.what() << '\n';
    return 1;
  }
}
