/*
 * Works out where the plug-in's log file lives, then opens or closes the logger there. The folder
 * is built from company and product names read from the registry. It tries the machine key, then
 * its Wow6432Node twin, then the current user's key, and uses built-in names when none has both
 * values. The file name comes from the first handler or a default, and openLog creates the folder
 * under the local app data folder before handing the path to the logger.
 */
#include "log_location.h"

#include "api_communications.h"
#include "device.h"
#include "logger.h"

#include "Platform/app_data.h"
#include "Platform/debug_output.h"
#include "Platform/registry.h"

#include <filesystem>
#include <system_error>

namespace Connector {

namespace {

const char* const InstallationKey = "SOFTWARE\\Marlowane\\InstalledBrandedQOMX";
const char* const Wow64InstallationKey = "SOFTWARE\\Wow6432Node\\Marlowane\\InstalledBrandedQOMX";

struct Brand
{
    std::string company;
    std::string product;
};

bool readBrand(Platform::Registry::Root root, const char* key, Brand& brand)
{
    const auto company = Platform::Registry::readString(root, key, "CompanyName");
    const auto product = Platform::Registry::readString(root, key, "ProductName");
    // A key missing either value, or holding an empty one, counts as absent and leaves brand
    // unchanged.
    if (!company || !product || company->empty() || product->empty())
        return false;
    brand = Brand{*company, *product};
    return true;
}

// A registry value becomes one folder name: it must not climb out of or split the path.
std::string folderName(std::string name, const char* fallback)
{
    for (char& c : name) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    // Example: "A/B" becomes "A_B"; "..", "." or an empty name becomes the fallback.
    if (name.empty() || name == "." || name == "..")
        return fallback;
    return name;
}

} // namespace

std::string logFolderPart()
{
    using Root = Platform::Registry::Root;
    Brand brand;
    if (!readBrand(Root::LocalMachine, InstallationKey, brand) && !readBrand(Root::LocalMachine, Wow64InstallationKey, brand)
        && !readBrand(Root::CurrentUser, InstallationKey, brand))
        brand = Brand{"Marlowane", "Tavoro"};
    // Gives "/<company>/<product>/logs/"; openLog strips the leading slash when it builds the
    // folder to create.
    return "/" + folderName(brand.company, "Marlowane") + "/" + folderName(brand.product, "Tavoro") + "/logs/";
}

std::string logFileName(const ApiCommunications& link)
{
    const Device* first = link.GetHandler(0);
    const char* name = first ? first->GetLogFileName() : nullptr;
    return logFolderPart() + (name ? name : "TelvarionHeadphonesLog.txt");
}

void openLog(const ApiCommunications& link)
{
    // Computed once, on the first call; later calls reuse it even if the handlers have changed.
    static const std::string name = logFileName(link);
    // The logger writes into its folder but never makes it: without it no line would reach the file.
    const std::string folder = Platform::localAppDataFolder();
    if (!folder.empty()) {
        std::error_code error;
        // substr(1) drops the leading slash so the part appends to the app data folder, and
        // parent_path drops the file name. A failure is reported, but the logger is still
        // initialized.
        std::filesystem::create_directories(std::filesystem::path(folder + name.substr(1)).parent_path(), error);
        if (error)
            Platform::debugOutput(("Cannot make the log folder: " + error.message() + "\r\n").c_str());
    }
    Logger::instance().Initialize(name.c_str());
}

void closeLog()
{
    Logger::instance().Uninitialize();
}

} // namespace Connector
