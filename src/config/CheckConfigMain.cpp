// cg-check-config: checks a configuration file and prints every problem with its table,
// row and field. Exit status 0 when clean, 1 with problems, 2 when the file is unusable.

#include "config/ConfigCheck.h"
#include "platform/resources/Resources.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Checks a Crystal Guard configuration file (a serialized ConfigPB.Table)."};
  std::string file;
  std::vector<std::string> roots;
  app.add_option("file", file, "configuration file, e.g. generated-assets/Config/all.bytes")->required();
  app.add_option("--resources-root", roots,
                 "asset folder to look resource paths up in (repeatable); without one, resource paths are not checked");
  CLI11_PARSE(app, argc, argv);

  cg::platform::Resources resources;
  for (const auto& root : roots) resources.addRoot(root);
  cg::ConfigCheckOptions options;
  options.bCheckResources = !roots.empty();
  options.resourceExists = cg::resourcesLookup(resources);
  return cg::runConfigCheck(file, options, std::cout);
}
