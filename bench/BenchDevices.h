#pragma once

// Devices for the benchmarks: the demo phone grown to many applications, and a saved layout of them.
#include "BenchSize.h"

#include "foundation/FNFormat.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSDirectories.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The demo phone grown to that many applications, those beyond its own made from one of its
// bundles (its icons, another identifier and name), numbered from 0; answers how many it made.
inline std::unique_ptr<FNTemporaryDevice> deviceWithApplications(int applications, int* generated = nullptr)
{
    applications = BenchSize(applications);
    auto device = std::make_unique<FNTemporaryDevice>(TSDemoDevicePath("demo-phone"));
    const std::filesystem::path source = device->host("/Applications/Notes.app");
    int present = 0;
    for (const auto& entry : std::filesystem::directory_iterator(device->host("/Applications")))
        present += entry.path().extension() == ".app";
    if (generated)
        *generated = std::max(0, applications - present);
    for (int index = 0; index < applications - present; ++index) {
        const std::filesystem::path bundle = device->host(FNFormat("/Applications/Generated%d.app", index));
        std::filesystem::create_directories(bundle);
        for (const auto& file : std::filesystem::directory_iterator(source))
            if (file.path().extension() == ".png")
                std::filesystem::copy_file(file.path(), bundle / file.path().filename());
        std::ofstream(bundle / "Info.plist")
            << FNFormat("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>FCBundleIdentifier</key><string>com.example.generated%d</string>"
                        "<key>FCBundleDisplayName</key><string>App %d</string>"
                        "<key>FCBundleExecutable</key><string>Generated</string>"
                        "<key>FCBundleIconFiles</key><array><string>Icon-60@2x.png</string>"
                        "<string>Icon-120@2x.png</string><string>Icon-180@2x.png</string></array>"
                        "<key>HTApplicationType</key><string>User</string>"
                        "<key>PWDeviceFamily</key><array><integer>1</integer><integer>2</integer></array>"
                        "</dict></plist>",
                        index, index);
    }
    return device;
}

// The user's saved layout of the generated applications (the device's own the shell places
// itself, as new): four in the dock, then pages of 24
// cells where every fourth cell is a folder of 16 (two folder pages).
inline void writeLayoutOfGeneratedApplications(const FNTemporaryDevice& device, int applications)
{
    const auto identifier = [](int index) { return FNFormat("<string>com.example.generated%d</string>", index); };
    std::string dock, pages = "<array>";
    int next = 0;
    for (; next < 4; ++next)
        dock += identifier(next);
    for (int cell = 0; next < applications; ++cell) {
        if (cell > 0 && cell % 24 == 0)
            pages += "</array><array>";
        if (cell % 4 != 3) {
            pages += identifier(next++);
            continue;
        }
        pages += FNFormat("<dict><key>displayName</key><string>Folder %d</string><key>listType</key><string>folder</string>"
                          "<key>iconLists</key><array><array>",
                          cell);
        for (int inFolder = 0; inFolder < 16 && next < applications; ++inFolder) {
            if (inFolder == 9)
                pages += "</array><array>";
            pages += identifier(next++);
        }
        pages += "</array></array></dict>";
    }
    pages += "</array>";
    device.write("/home/Library/Hearth/IconState.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>buttonBar</key><array>" + dock +
                     "</array><key>iconLists</key><array>" + pages + "</array></dict></plist>");
}
