/*
 * Tests where the connector writes its log and that the built plug-in runs inside its host
 * program. The registry tests write a registry text file through the RegistryFileTest fixture and
 * check the folder part that logFolderPart builds from company and product names. Another test
 * checks that logFileName takes the file name from the first device handler. The last test runs
 * the host as a child process with a temporary data folder, then reads the host's output and the
 * log file it left.
 */
#include "connector_fixture.h"
#include "registry_file_fixture.h"

#include "telvarion_headphones/log_location.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ConnectorTest {
namespace {

using LogLocation = PlatformTest::RegistryFileTest;

TEST_F(LogLocation, FallsBackKeyByKeyToTheClientsNames)
{
    // With no registry values written yet, both names take their defaults.
    EXPECT_EQ(Connector::logFolderPart(), "/Marlowane/Tavoro/logs/");

    // Both hives are set here, and the current-user key wins with both of its values.
    write("[HKEY_CURRENT_USER\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX]\nCompanyName=User\nProductName=UserProduct\n"
          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX]\nCompanyName=Machine\nProductName=\n");
    EXPECT_EQ(Connector::logFolderPart(), "/User/UserProduct/logs/");

    // This file replaces the previous one. The Wow6432Node key wins over the plain machine key.
    write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Marlowane\\InstalledBrandedQOMX]\nCompanyName=Wow\n"
          "ProductName=WowProduct\n"
          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX]\nCompanyName=Machine\n");
    EXPECT_EQ(Connector::logFolderPart(), "/Wow/WowProduct/logs/");
}

TEST_F(LogLocation, RegistryValuesCannotLeaveTheDataFolder)
{
    write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marlowane\\InstalledBrandedQOMX]\nCompanyName=..\nProductName=a/../../b\n");
    // Each slash becomes an underscore, so a value cannot add path levels. A company name of ".."
    // is replaced by the default company name.
    EXPECT_EQ(Connector::logFolderPart(), "/Marlowane/a_.._.._b/logs/");
}

TEST_F(LinkTest, LogFileIsNamedByTheFirstHandler)
{
    // Both logFileName calls below are computed with this variable unset.
    unsetenv("TELVARION_REGISTRY_FILE");
    struct PhoneDevice : RecordingDevice
    {
        using RecordingDevice::RecordingDevice;
        const char* GetLogFileName() const override { return "TelvarionPolyphoneLog.txt"; }
    };
    Connector::Window window(nullptr);
    Connector::ApiCommunications empty(window);
    // A link with no handlers gets the default file name.
    EXPECT_EQ(Connector::logFileName(empty), Connector::logFolderPart() + "TelvarionHeadphonesLog.txt");
    Connector::ApiCommunications phone(window);
    phone.AddDeviceHandler(new PhoneDevice(m_Journal, "p"));
    // Only the first handler's file name is used; the second handler's name has no effect.
    phone.AddDeviceHandler(new RecordingDevice(m_Journal, "q"));
    EXPECT_EQ(Connector::logFileName(phone), Connector::logFolderPart() + "TelvarionPolyphoneLog.txt");
}

// The real library in the host program: without a running client the connector gives up at
// once, and the host reports connectorMain's result.
TEST(ConnectorLibrary, HostLoadsItAndAFailedConnectReturns)
{
    // mkdtemp replaces the X's and creates a unique folder. That folder becomes XDG_DATA_HOME, so
    // the log lands where the test can read it.
    char folder[] = "/tmp/telvarion-host-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Pointing the registry file at a missing path leaves every registry name at its default.
    const std::string command = std::string("XDG_DATA_HOME=") + folder + " TELVARION_REGISTRY_FILE=/nonexistent "
        + TELVARION_HOST_PATH + " " + TELVARION_PLUGIN_PATH + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    // Reads all output until the child closes the pipe; stderr is merged in by 2>&1.
    while (fgets(buffer, sizeof buffer, output))
        text += buffer;
    // pclose returns the child's wait status, which WIFEXITED and WEXITSTATUS decode.
    const int status = pclose(output);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("The connector returned 0"), std::string::npos) << text;
    // On a fresh account the plug-in makes its log folder: its lines reach the file.
    std::ifstream log(std::string(folder) + "/Marlowane/Tavoro/logs/TelvarionPolyphoneLog.txt");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Logger initialized"), std::string::npos);
    EXPECT_NE(logged.find("Connector initialization failed, aborting"), std::string::npos) << logged;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    // A library path that cannot be loaded must make the host exit non-zero.
    EXPECT_NE(system((std::string(TELVARION_HOST_PATH) + " /nonexistent/lib.so 2>/dev/null").c_str()), 0);
}

} // namespace
} // namespace ConnectorTest
