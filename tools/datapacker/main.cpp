// datapacker --settings <cipher settings.json> --data <folder of <KEY>.json> --out <archive.zip>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "tools/datapacker/DataPacker.h"

// The flags may come in any order, but all three are required. The exit code is 2 for a wrong
// command line, 1 when the settings or the packing fail, and 0 once the archive is written.
int main(int argc, char** argv) {
  std::string settingsPath, dataFolder, archivePath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--settings") settingsPath = argv[i + 1];
    else if (flag == "--data") dataFolder = argv[i + 1];
    else if (flag == "--out") archivePath = argv[i + 1];
  }
  // Seven arguments are the program name and three pairs. An unknown or repeated flag passes the
  // count but leaves another path empty, so it ends here too.
  if (settingsPath.empty() || dataFolder.empty() || archivePath.empty() || argc != 7) {
    std::fprintf(stderr, "usage: datapacker --settings <file> --data <folder> --out <archive.zip>\n");
    return 2;
  }

  auto settings = LoadCipherSettings(settingsPath);
  if (!settings) {
    std::fprintf(stderr, "datapacker: %s: %s\n", settingsPath.c_str(), settings.error.c_str());
    return 1;
  }
  const bool configured = Crypto::Configure(*settings.settings);
  // Cleared before the outcome is checked, so both ways out have dropped these settings.
  settings.settings->Clear();
  if (!configured) {
    std::fprintf(stderr, "datapacker: the cipher refused the settings of %s\n", settingsPath.c_str());
    return 1;
  }

  const auto result = DataPacker::Pack(dataFolder, archivePath);
  if (!result.ok) {
    std::fprintf(stderr, "datapacker: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
