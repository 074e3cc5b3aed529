/*
 * Runs ResourceManagerMP against real files: a test writes an enciphered manifest and resource
 * files into storage roots, start() builds and initialises a manager over them, and load() asks it
 * for bytes. Both helpers replace log with what was printed meanwhile, so log lines have to be
 * checked before the next start or load. The manager creates its downloader by the class name
 * found in the manifest, or falls back to a local one that answers the delegate at once.
 * RecordingDownloader and RecordingDelegate write down the calls they get, and the tests compare
 * those lists whole, order included.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/Resource.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"
#include "com/tessarine/core/util/ResourceManagerDownloader.h"
#include "com/tessarine/core/util/ResourceManagerDownloaderMP.h"
#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/ResourceManagerMP.h"
#include "platform/MainLoop.h"
#include "support/BuildPaths.h"
#include "support/FakeSystemInfo.h"
#include "support/LogAssertions.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using com::tessarine::core::framework::SPNetworkStateListener;
using com::tessarine::core::framework::SystemInfo;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::util::Cipher;
using com::tessarine::core::util::ResourceManager;
using com::tessarine::core::util::ResourceManagerDelegate;
using com::tessarine::core::util::ResourceManagerDownloader;
using com::tessarine::core::util::ResourceManagerException;
using com::tessarine::core::util::ResourceManagerMP;
using com::tessarine::core::util::SPResourceManager;
using testsupport::Logged;

namespace resourcestest {

// A downloader that manifests below name by class: it records what it is told.
class RecordingDownloader : public Object, public com::tessarine::core::util::ResourceManagerDownloader {
    QPLX_CLASS_OBJECT
public:
    void init(const std::string& configuration, const SPResourceManager& manager) override {
        calls.push_back("init");
        // Qualified because the parameter has the same name and hides the static member.
        RecordingDownloader::configuration = configuration;
        this->manager = manager;
        // Kept as a plain pointer for comparing identity; it does not keep the manager alive and
        // is not followed.
        servedManager = manager.get();
    }
    void end() override { calls.push_back("end"); }
    void checkForUpdates(ResourceManagerDelegate*) override { calls.push_back("checkForUpdates"); }
    void synchronize(const std::map<std::string, com::tessarine::core::util::Resource*>& resources,
                     ResourceManagerDelegate*) override {
        // The map is sorted by id, so the text does not depend on the order of the manifest:
        // remote1 and remote2 give 'synchronize remote1 remote2'.
        std::string ids;
        for (const auto& entry : resources) {
            ids += " " + entry.first;
        }
        calls.push_back("synchronize" + ids);
    }
    void download(com::tessarine::core::util::Resource* resource, ResourceManagerDelegate*) override {
        calls.push_back("download " + resource->id);
    }
    void update(com::tessarine::core::util::Resource* resource, ResourceManagerDelegate*) override {
        calls.push_back("update " + resource->id);
    }
    bool isUpToDate(const std::string& id) override {
        calls.push_back("isUpToDate " + id);
        // Answers false whatever the id, where the local downloader says true for a declared
        // resource, so a test can see that the manager passes this answer on.
        return false;
    }

    // Static because the manager makes the instances itself and the record has to outlast them:
    // the two end calls are read after the manager is gone. SetUp clears it, as it also outlasts a
    // test.
    static std::vector<std::string> calls;
    static std::string configuration;
    static const ResourceManager* servedManager;
};

std::vector<std::string> RecordingDownloader::calls;
std::string RecordingDownloader::configuration;
const ResourceManager* RecordingDownloader::servedManager = nullptr;

} // namespace resourcestest

// Makes the class known under the text that manifests put in their classname block; the macro
// stands outside the namespaces and takes the full name.
QPLX_REGISTER_CLASS(resourcestest::RecordingDownloader)

namespace {

using resourcestest::RecordingDownloader;

using testsupport::FakeSystemInfo;

// Writes down every delegate call, in order.
class RecordingDelegate : public Object, public ResourceManagerDelegate {
public:
    void updateCheckFinished(bool upToDate) override {
        calls.push_back(std::string("updateCheckFinished ") + (upToDate ? "true" : "false"));
    }
    void resourcesSynchronizationStarted(const std::vector<std::string>& ids) override {
        calls.push_back("resourcesSynchronizationStarted " + std::to_string(ids.size()));
    }
    void resourcesSynchronizationFinished() override { calls.push_back("resourcesSynchronizationFinished"); }
    void resourceProgress(const std::string& id, float64) override { calls.push_back("resourceProgress " + id); }
    void resourceAvailable(const std::string& id) override { calls.push_back("resourceAvailable " + id); }
    void resourceError(const std::string& id, int32 detail) override {
        calls.push_back("resourceError " + id + " " + std::to_string(detail));
    }
    SPClass getClass() const override { return Object::getClass(); }

    std::vector<std::string> calls;
};

typedef std::vector<std::string> Calls;

const char CONFIGURATION_ID[] = "applicationFrameworkConfiguration";
const char CONFIGURATION_FILE[] = "QPLXApplicationFrameworkConfiguration.cf";

// Reads in binary mode so that enciphered bytes arrive unchanged. A file that cannot be opened
// records a failure but does not stop the test, and gives an empty string.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ResourceManagerMPTest : public ::testing::Test {
protected:
    // The fake system information must be in place before start(), because init chooses the
    // downloader by the platform it reports. The configuration file is written for each test, as
    // the manager declares that resource by itself when there is no manifest.
    void SetUp() override {
        application->systemInfo = systemInfo;
        RecordingDownloader::calls.clear();
        RecordingDownloader::configuration.clear();
        RecordingDownloader::servedManager = nullptr;
        write(FileSystem::APP_STORAGE, CONFIGURATION_FILE, "configuration");
    }

    /*! Puts a file into a storage kind; the package is written around the file system, which only reads it. */
    void write(FileSystem::StorageType storage, const std::string& path, const std::string& contents) {
        if (storage != FileSystem::APP_STORAGE) {
            application->getFileSystem()->saveFile(storage, path, Data::New(contents));
            return;
        }
        const boost::filesystem::path file = boost::filesystem::path(roots.packageFolder) / path;
        // A path such as ios/logo.png needs its folder made first; an output stream does not
        // create one.
        boost::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the manager reads it.
        std::ofstream(file.string(), std::ios::binary) << contents;
    }

    /*! The manifest text enciphered as the build would, under the manifest's name. */
    void installManifest(FileSystem::StorageType storage, const std::string& xml) {
        write(storage, ResourceManagerMP::MANIFEST_FILE_NAME, Cipher::cipher(Data::New(xml), "")->toString());
    }

    /*! A manifest that the build enciphered from tests/fixtures/resources. */
    void installFixture(FileSystem::StorageType storage, const std::string& name) {
        // Copied as it is: these bytes are enciphered already, and going through installManifest
        // would encipher them twice.
        write(storage, ResourceManagerMP::MANIFEST_FILE_NAME,
              readWholeFile(std::string(PEVRIXJS_RESOURCES_FIXTURES) + "/" + name));
    }

    /*! A new manager, initialised; its log lines are kept in log. */
    void start() {
        // Assigning drops the previous manager before the capture begins, so anything it prints
        // while ending stays out of log.
        manager = std::make_shared<ResourceManagerMP>();
        ::testing::internal::CaptureStdout();
        // The capture has to be closed on both paths, since GoogleTest aborts when a second one is
        // opened. Tests that expect init to throw call start() again right after, and can still
        // read log.
        try {
            manager->init(application.application);
        } catch (...) {
            log = ::testing::internal::GetCapturedStdout();
            throw;
        }
        log = ::testing::internal::GetCapturedStdout();
    }

    /*! The resource's bytes as text, "<none>" for no data; its log lines are kept in log. */
    std::string load(const std::string& id, ResourceManagerDelegate* delegate = nullptr) {
        ::testing::internal::CaptureStdout();
        SPData data;
        // Ends the capture before passing an exception on, for the same reason as in start().
        try {
            data = manager->loadResource(id, delegate);
        } catch (...) {
            log = ::testing::internal::GetCapturedStdout();
            throw;
        }
        log = ::testing::internal::GetCapturedStdout();
        return data ? data->toString() : "<none>";
    }

    std::string downloaderClass() const {
        // A missing downloader gives text rather than a null access, so the comparison fails with
        // a readable message.
        return manager->getDownloader() ? manager->getDownloader()->getClass()->getName() : "<none>";
    }

    std::string packagePath(const std::string& path) const { return roots.packageFolder + "/" + path; }

    testsupport::StorageRoots roots;
    testsupport::PublishedApplication application;
    // The application holds this same object, so a test changes platform by setting its field and
    // starting again.
    const std::shared_ptr<FakeSystemInfo> systemInfo = std::make_shared<FakeSystemInfo>();
    // Declared after the application and the storage roots, so it is destroyed before the things
    // it works on.
    std::shared_ptr<ResourceManagerMP> manager;
    std::string log;
};

TEST_F(ResourceManagerMPTest, WithoutAManifestOnlyTheConfigurationIsDeclared) {
    start();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_DEBUG", "Falling back to the local resource manager"));
    EXPECT_EQ("com::tessarine::core::util::ResourceManagerDownloaderMP", downloaderClass());
    ASSERT_EQ(1u, manager->getResourceCount());
    EXPECT_EQ(CONFIGURATION_ID, manager->resourceByIndex(0));
    EXPECT_EQ("configuration", load(CONFIGURATION_ID));
    EXPECT_EQ(CONFIGURATION_FILE, manager->getResourceFileName(CONFIGURATION_ID));
    EXPECT_EQ(packagePath(CONFIGURATION_FILE), manager->getResourceFullPath(CONFIGURATION_ID));
    EXPECT_EQ(FileSystem::APP_STORAGE, manager->getResourceStorageType(CONFIGURATION_ID));
    EXPECT_FALSE(manager->isRemote(CONFIGURATION_ID));
    EXPECT_TRUE(manager->isDownloaded(CONFIGURATION_ID));
    EXPECT_EQ("default", manager->getLocale());
    try {
        manager->resourceByIndex(1);
        ADD_FAILURE() << "index 1 was accepted";
    } catch (const ResourceManagerException& exception) {
        EXPECT_EQ("ResourceManagerImpl::resourceByIndex = out of bounds index [1]", exception.getMessage());
    }
}

TEST_F(ResourceManagerMPTest, AManifestInInternalStorageOverridesThePackagesOne) {
    installFixture(FileSystem::APP_STORAGE, "PackageManifest.cf");
    start();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_DEBUG", "Loading ciphered resources configuration file from APP_STORAGE"));
    EXPECT_TRUE(manager->getResource("logo"));
    EXPECT_FALSE(manager->getResource("news"));
    EXPECT_EQ(11u, manager->getResourceCount());

    // The package's manifest stays where it is. That logo is gone and the count falls from 11 to 2
    // shows that one manifest replaces the other and the two are not merged.
    installFixture(FileSystem::INTERNAL_STORAGE, "InternalManifest.cf");
    start();
    EXPECT_TRUE(Logged(log, "QPLX_LOG_DEBUG", "Loading ciphered resources configuration file from INTERNAL_STORAGE"));
    EXPECT_TRUE(manager->getResource("news"));
    EXPECT_FALSE(manager->getResource("logo"));
    EXPECT_EQ(2u, manager->getResourceCount());
    EXPECT_EQ("news.html", manager->getResourceFileName("news"));
    EXPECT_EQ("configuration", load(CONFIGURATION_ID));
}

TEST_F(ResourceManagerMPTest, UndeclaredIdsAreSearchedForInEveryStorageInTurn) {
    start();
    const std::string id = "a/b.png";
    EXPECT_EQ("<none>", load(id));
    // Files are added from the last place searched to the first, so each load has to prefer the
    // newest: internal storage, then temporary, then the package by full path, then the package by
    // last name.
    write(FileSystem::APP_STORAGE, "b.png", "package, by the last name");
    EXPECT_EQ("package, by the last name", load(id));
    write(FileSystem::APP_STORAGE, id, "package");
    EXPECT_EQ("package", load(id));
    write(FileSystem::TEMPORARY_STORAGE, id, "temporary");
    EXPECT_EQ("temporary", load(id));
    // The external storage is the internal one's folder on this platform.
    write(FileSystem::INTERNAL_STORAGE, id, "internal");
    EXPECT_EQ("internal", load(id));

    // Declared, the id is looked up by its key (a_b__png) and read by its file name instead.
    manager->addResource(id, "declared.png", FileSystem::APP_STORAGE, false);
    write(FileSystem::APP_STORAGE, "declared.png", "declared");
    EXPECT_TRUE(manager->getResource("a_b__png"));
    EXPECT_EQ("declared", load(id));
    // removeResource takes the key as it is stored and does not convert the id: '/' becomes '_'
    // and '.' becomes '__' in a key, so a/b.png removes nothing and a_b__png removes the one
    // entry.
    EXPECT_EQ(0u, manager->removeResource(id));
    EXPECT_EQ(1u, manager->removeResource("a_b__png"));
    EXPECT_EQ("internal", load(id));
}

TEST_F(ResourceManagerMPTest, BuiltInDataComesBeforeAnyFile) {
    start();
    write(FileSystem::APP_STORAGE, "pevrixjs_splash_image", "a file");
    ResourceManager::addStaticResource("pevrixjs_splash_image", Data::New("built in"));
    // A second entry under the same name does not replace the first.
    ResourceManager::addStaticResource("pevrixjs_splash_image", Data::New("added later"));
    EXPECT_EQ("built in", load("pevrixjs_splash_image"));

    // Entries are stored as given but looked up by key, so this one is never found.
    ResourceManager::addStaticResource("splash.png", Data::New("built in"));
    // The lookup asks for splash__png, which does not match the stored splash.png, so the search
    // goes on to the files.
    write(FileSystem::APP_STORAGE, "splash.png", "the file");
    EXPECT_EQ("the file", load("splash.png"));
}

TEST_F(ResourceManagerMPTest, AForwardForTheRunningPlatformRedirects) {
    installFixture(FileSystem::APP_STORAGE, "PackageManifest.cf");
    write(FileSystem::APP_STORAGE, "logo.png", "plain logo");
    write(FileSystem::APP_STORAGE, "ios/logo.png", "ios logo");
    write(FileSystem::APP_STORAGE, "android/logo.png", "android logo");
    write(FileSystem::APP_STORAGE, "banner.png", "banner");
    write(FileSystem::APP_STORAGE, "banner-1999.png", "banner of 1999");

    // The first element for ios counts, whatever the case of its platform.
    start();
    EXPECT_EQ("ios logo", load("logo"));
    EXPECT_EQ("ios/logo.png", manager->getResourceFileName("logo"));
    EXPECT_EQ(packagePath("ios/logo.png"), manager->getResourceFullPath("logo"));
    // getResource gives the resource declared as logo with its own forward; the calls above follow
    // the forward and answer for its target.
    EXPECT_EQ(0, manager->getResource("logo")->forward.platform);
    // A forward whose time has not come leaves the resource as it is.
    EXPECT_EQ("banner", load("banner"));
    EXPECT_EQ("banner.png", manager->getResourceFileName("banner"));

    systemInfo->platform = SystemInfo::PLATFORM_ANDROID;
    start();
    EXPECT_EQ("android logo", load("logo"));
    EXPECT_EQ("banner", load("banner"));

    systemInfo->platform = SystemInfo::PLATFORM_OSX;
    start();
    EXPECT_EQ("plain logo", load("logo"));
}

TEST_F(ResourceManagerMPTest, ForwardsThatLeadBackIntoTheirChainStopThere) {
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <resources>
                <resource id="a"><forward platform="ios" to="b"/></resource>
                <resource id="b"><forward platform="ios" to="a"/></resource>
                <resource id="self" remote="yes"><forward platform="ios" to="self"/></resource>
                <resource id="c"><forward platform="ios" to="d"/></resource>
                <resource id="d"><forward platform="ios" to="e"/></resource>
                <resource id="e" storage="TEMPORARY_STORAGE"><forward platform="ios" to="d"/></resource>
            </resources>
            <i18n default_locale="default">
                <default><a>a.txt</a><b>b.txt</b><self>self.txt</self><c>c.txt</c><d>d.txt</d><e>e.txt</e></default>
            </i18n>
        </resource_manager>)");
    // Each file holds its own id, so the loaded text names the resource at which the chain
    // stopped.
    for (const char* name : {"a", "b", "self", "c", "d", "e"}) {
        write(FileSystem::APP_STORAGE, std::string(name) + ".txt", name);
    }
    start();

    // a goes to b and b back to a; a's forward is then not followed a second time, so a itself is
    // read. Starting from b ends at b in the same way.
    EXPECT_EQ("a", load("a"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The forward of resource 'a' to 'b' leads back into its own chain of forwards, so it does not "
                       "apply"));
    // Loading again must give the same answer, so nothing of the first chain may be left behind.
    EXPECT_EQ("a", load("a"));
    EXPECT_EQ("b", load("b"));
    EXPECT_EQ("self", load("self"));
    // c leads into the loop of d and e, which closes at d.
    EXPECT_EQ("d", load("c"));

    EXPECT_EQ("a.txt", manager->getResourceFileName("a"));
    EXPECT_EQ(packagePath("self.txt"), manager->getResourceFullPath("self"));
    // c goes to d, d to e, and e back to d, where it stops. d names no storage and so lies in the
    // package, while e has TEMPORARY_STORAGE, so the answer shows which of them was reached.
    EXPECT_EQ(FileSystem::APP_STORAGE, manager->getResourceStorageType("c"));
    EXPECT_TRUE(manager->isRemote("self"));
    EXPECT_TRUE(manager->isDownloaded("self"));
    EXPECT_TRUE(manager->isUpToDate("a"));

    // The downloader and the delegate run outside the chain; the self-forward still ends.
    RecordingDelegate delegate;
    EXPECT_EQ("self", load("self", &delegate));
    // One error in the list shows that the downloader was asked once, although self forwards to
    // itself.
    EXPECT_EQ(Calls({"resourceError self 0"}), delegate.calls);
}

TEST_F(ResourceManagerMPTest, FileNamesFollowTheLanguage) {
    installFixture(FileSystem::APP_STORAGE, "PackageManifest.cf");
    write(FileSystem::APP_STORAGE, "ios/logo.png", "ios logo");
    write(FileSystem::APP_STORAGE, "ios/logo-fr.png", "logo ios en français");
    start();
    // Init does not take over the system's language, fr-FR in the fake; it applies once setLocale
    // is given it.
    EXPECT_EQ("default", manager->getLocale());
    EXPECT_EQ("ios logo", load("logo"));

    manager->setLocale(systemInfo->getLanguage());
    EXPECT_EQ("fr-FR", manager->getLocale());
    EXPECT_EQ("logo ios en français", load("logo"));
    EXPECT_EQ("ios/logo-fr.png", manager->getResourceFileName("logo_ios"));
    EXPECT_EQ("android/logo.png", manager->getResourceFileName("logo_android"));
    EXPECT_EQ("unknown", manager->translate("unknown"));

    // A locale without a section is passed over.
    manager->setLocale("de-DE");
    EXPECT_EQ("ios/logo.png", manager->getResourceFileName("logo_ios"));
}

TEST_F(ResourceManagerMPTest, SectionsAreReadFromResourcesWithoutLoopingForEver) {
    // Apart from fr-FR, the sections that name a resource fail in different ways: de-DE loops,
    // it-IT has no data, es-ES and ja-JP hold broken XML, and pt-BR holds a section under another
    // name. A failure costs that section its entries, while init goes on.
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <resources><resource id="broken"/></resources>
            <i18n default_locale="en-US">
                <default><title>Title</title><subtitle>Subtitle</subtitle><farewell>Bye</farewell></default>
                <en-US><title>Title (US)</title><farewell>Bye (US)</farewell></en-US>
                <fr-FR resource="strings/fr.xml"/>
                <de-DE resource="loop_a.xml"/>
                <it-IT resource="missing.xml"/>
                <es-ES resource="broken"/>
                <pt-BR resource="elsewhere.xml"/>
                <ja-JP resource="cut.xml"/>
            </i18n>
        </resource_manager>)");
    // The empty elements add no entry: in fr-FR, subtitle is answered from the section default,
    // and empty, which has no entry anywhere, comes back as its own id.
    write(FileSystem::APP_STORAGE, "strings/fr.xml", "<fr-FR><title>Titre</title><subtitle/>  <empty></empty></fr-FR>");
    // loop_a names loop_b and loop_b names loop_a again, which is where the reading stops with the
    // warning.
    write(FileSystem::APP_STORAGE, "loop_a.xml", R"(<de-DE resource="loop_b.xml"/>)");
    write(FileSystem::APP_STORAGE, "loop_b.xml", R"(<de-DE resource="loop_a.xml"/>)");
    write(FileSystem::APP_STORAGE, "broken", "<es-ES><title>Título");
    // Ends in a cut-off character: read up to its end and no further.
    write(FileSystem::APP_STORAGE, "cut.xml", "<?xml version=\"1.0\"?><ja-JP><title>T\xC3");
    // The root element decides where the entries go; the manifest has no section xx-XX, so they
    // are refused rather than added to pt-BR.
    write(FileSystem::APP_STORAGE, "elsewhere.xml", "<xx-XX><title>Título</title></xx-XX>");
    start();

    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The i18n section 'de-DE' names the resource 'loop_a.xml', which is already being read for "
                       "it; it is not read again"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The i18n section 'it-IT' names the resource 'missing.xml', which "
                       "has no data"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The resource 'broken' of the i18n section 'es-ES' could not be read: "
                       "ResourceManagerImpl::load = unable to load file [TinyXML says: "));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The resource 'cut.xml' of the i18n section 'ja-JP' could not be read: "
                       "ResourceManagerImpl::load = unable to load file [TinyXML says: "));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The resource 'elsewhere.xml' of the i18n section 'pt-BR' could not be read: "
                       "i18n::addKeyToSection = no section named xx-XX"));

    // The current locale first, then the default locale, then the section "default".
    EXPECT_EQ("en-US", manager->getLocale());
    EXPECT_EQ("Title (US)", manager->translate("title"));
    EXPECT_EQ("Subtitle", manager->translate("subtitle"));
    manager->setLocale("fr-FR");
    EXPECT_EQ("Titre", manager->translate("title"));
    // fr-FR has no farewell. Both en-US and default do, and the default locale is asked first,
    // hence 'Bye (US)' and not 'Bye'.
    EXPECT_EQ("Bye (US)", manager->translate("farewell"));
    EXPECT_EQ("Subtitle", manager->translate("subtitle"));
    EXPECT_EQ("empty", manager->translate("empty"));
    for (const char* locale : {"de-DE", "it-IT", "es-ES", "pt-BR", "ja-JP"}) {
        manager->setLocale(locale);
        EXPECT_EQ("Title (US)", manager->translate("title")) << locale;
    }
}

TEST_F(ResourceManagerMPTest, RemoteResourcesAreFetchedOrRefreshedByTheirSchedule) {
    installFixture(FileSystem::APP_STORAGE, "PackageManifest.cf");
    write(FileSystem::INTERNAL_STORAGE, "music.ogg", "downloaded music");
    write(FileSystem::INTERNAL_STORAGE, "tips.txt", "downloaded tips");
    start();
    RecordingDelegate delegate;

    // Loaded with a delegate, a downloaded resource is refreshed while its schedule matches...
    EXPECT_EQ("downloaded music", load("music", &delegate));
    // The local downloader fetches nothing and reports error 0 for a resource it is asked for, so
    // the errors show which requests the manager made. The stored bytes are returned all the same.
    EXPECT_EQ(Calls({"resourceError music 0"}), delegate.calls);
    // ... and is available as it is otherwise.
    delegate.calls.clear();
    EXPECT_EQ("downloaded tips", load("tips", &delegate));
    EXPECT_EQ(Calls({"resourceAvailable tips"}), delegate.calls);
    EXPECT_TRUE(Logged(log, "QPLX_LOG_DEBUG", "Should not update"));
    // Without a delegate nothing is fetched.
    delegate.calls.clear();
    EXPECT_EQ("downloaded music", load("music"));
    EXPECT_EQ("downloaded tips", load("tips"));
    EXPECT_TRUE(delegate.calls.empty());

    // A missing one is downloaded with its package mates that are missing too.
    EXPECT_FALSE(manager->isDownloaded("level1"));
    EXPECT_EQ("<none>", load("level1", &delegate));
    // level1 and level2 share a package and both are absent, so one load asks for both. Once
    // levels/2.json is there, level1 is asked for alone.
    EXPECT_EQ(Calls({"resourceError level1 0", "resourceError level2 0"}), delegate.calls);
    delegate.calls.clear();
    write(FileSystem::INTERNAL_STORAGE, "levels/2.json", "level 2");
    EXPECT_TRUE(manager->isDownloaded("level2"));
    EXPECT_EQ("<none>", load("level1", &delegate));
    EXPECT_EQ(Calls({"resourceError level1 0"}), delegate.calls);
    // Once present, the whole package is refreshed.
    delegate.calls.clear();
    write(FileSystem::INTERNAL_STORAGE, "levels/1.json", "level 1");
    EXPECT_EQ("level 1", load("level1", &delegate));
    // Unlike the download above, a refresh takes in the package members that are present: level2
    // is asked for again.
    EXPECT_EQ(Calls({"resourceError level1 0", "resourceError level2 0"}), delegate.calls);

    // "Yes" is not a remote flag; "yes" and "YES" are.
    EXPECT_FALSE(manager->isRemote("sound"));
    EXPECT_TRUE(manager->isRemote("music"));
    EXPECT_TRUE(manager->isRemote("level1"));
    EXPECT_TRUE(manager->isDownloaded("logo"));

    // Lets queued work run, to show that the delegate gets no late call after load has returned.
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(Calls({"resourceError level1 0", "resourceError level2 0"}), delegate.calls);
}

TEST_F(ResourceManagerMPTest, TheLocalDownloaderAnswersTheDelegateAtOnce) {
    start();
    RecordingDelegate delegate;
    manager->checkForUpdates(&delegate);
    // Checked without running the main loop: the answer has to come before checkForUpdates
    // returns.
    EXPECT_EQ(Calls({"updateCheckFinished false"}), delegate.calls);
    manager->synchronizeResources(&delegate);
    EXPECT_EQ(
        Calls({"updateCheckFinished false", "resourcesSynchronizationStarted 0", "resourcesSynchronizationFinished"}),
        delegate.calls);
    // A null delegate is accepted. After the loop has run the count is still the 3 from above, so
    // neither call was answered to the earlier delegate.
    manager->checkForUpdates(nullptr);
    manager->synchronizeResources(nullptr);
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(3u, delegate.calls.size());

    EXPECT_TRUE(manager->isUpToDate(CONFIGURATION_ID));
    // An undeclared id gives false here, while isDownloaded and isRemote throw for one.
    EXPECT_FALSE(manager->isUpToDate("undeclared"));
}

TEST_F(ResourceManagerMPTest, TheDownloaderIsChosenByPlatformAndGetsItsConfiguration) {
    // The platform is ios in the fake, and the element IOS matches it whatever its case. The
    // android and windows entries name the local class, so a wrong choice would show in
    // downloaderClass().
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <downloader>
                <classname>
                    <android>com::tessarine::core::util::ResourceManagerDownloaderMP</android>
                    <windows>com::tessarine::core::util::ResourceManagerDownloaderMP</windows>
                    <IOS>resourcestest::RecordingDownloader</IOS>
                </classname>
                <config url="http://updates.example/game">
                    <retries>3</retries>
                    <mirror>   a    b   </mirror>
                </config>
            </downloader>
            <resources>
                <resource id="remote1" remote="yes"/>
                <resource id="local1"/>
                <resource id="remote2" remote="yes"><forward platform="ios" to="local1"/></resource>
            </resources>
            <i18n/>
        </resource_manager>)");
    start();
    ASSERT_EQ("resourcestest::RecordingDownloader", downloaderClass());
    EXPECT_EQ(Calls({"init"}), RecordingDownloader::calls);
    EXPECT_EQ(manager.get(), RecordingDownloader::servedManager);
    // The config element is handed over as text printed anew from the parsed XML: four blanks of
    // indent, attributes kept, and runs of blanks in text cut down, so '   a    b   ' becomes 'a
    // b'.
    EXPECT_EQ("<config url=\"http://updates.example/game\">\n"
              "    <retries>3</retries>\n"
              "    <mirror>a b</mirror>\n"
              "</config>\n",
              RecordingDownloader::configuration);

    RecordingDelegate delegate;
    manager->checkForUpdates(&delegate);
    manager->synchronizeResources(&delegate);
    EXPECT_FALSE(manager->isUpToDate("remote1"));
    // synchronize gets the remote resources: local1 is left out, and remote2 is in although its
    // forward leads to local1.
    EXPECT_EQ(Calls({"init", "checkForUpdates", "synchronize remote1 remote2", "isUpToDate remote1"}),
              RecordingDownloader::calls);
    RecordingDownloader::calls.clear();
    manager->end();
    EXPECT_EQ(0u, manager->getResourceCount());
    manager.reset();
    // The first end comes from manager->end(), the second when the manager is destroyed, so a
    // downloader has to bear being ended twice.
    EXPECT_EQ(Calls({"end", "end"}), RecordingDownloader::calls);
}

TEST_F(ResourceManagerMPTest, ADownloaderThatCannotBeMadeGivesTheLocalOne) {
    // The steps fail one after another: no downloader section, no classname block, no entry for
    // ios, an ios entry without text, a class that does not exist, and a class that exists but is
    // no downloader.
    const struct {
        const char* downloader;
        const char* reason;
    } cases[] = {
        {"", "ResourceManagerImpl::getSection = unable to find section [downloader]"},
        {"<downloader/>", "No classname block found"},
        {"<downloader><classname><android>resourcestest::RecordingDownloader</android></classname></downloader>",
         "No classname found for current platform"},
        {"<downloader><classname><ios><x/></ios></classname></downloader>", "No classname found for current platform"},
        {"<downloader><classname><ios>no::SuchDownloader</ios></classname></downloader>", "no::SuchDownloader"},
        {"<downloader><classname><ios>com::tessarine::core::String</ios></classname></downloader>",
         "com::tessarine::core::String"},
    };
    for (const auto& c : cases) {
        installManifest(FileSystem::APP_STORAGE, std::string("<resource_manager>") + c.downloader +
                                                     "<resources><resource id=\"one\"/><resource id=\"two\"/>"
                                                     "</resources><i18n/></resource_manager>");
        start();
        EXPECT_TRUE(Logged(log, "QPLX_LOG_DEBUG", "Falling back to the local resource manager")) << c.downloader;
        EXPECT_NE(std::string::npos, log.find(c.reason)) << c.downloader << "\n" << log;
        EXPECT_EQ("com::tessarine::core::util::ResourceManagerDownloaderMP", downloaderClass()) << c.downloader;
        // The resources of the manifest are still declared, so a failed downloader does not cost
        // the rest of it.
        EXPECT_EQ(2u, manager->getResourceCount()) << c.downloader;
    }
    EXPECT_TRUE(RecordingDownloader::calls.empty());
}

TEST_F(ResourceManagerMPTest, AnUnusableManifestStopsTheStartWithItsError) {
    const std::string valid = "<resource_manager><resources><resource id=\"one\"/></resources><i18n/>"
                              "</resource_manager>";
    // encipher is false for the sound manifest, so that deciphering is what fails; the others can
    // be deciphered and fail while they are parsed or read. wholeMessage asks for an exact match
    // where a search would not do: 'Unknown platform: ' is also the start of 'Unknown platform:
    // windows'.
    const struct {
        std::string manifest;
        bool encipher;
        const char* error;
        bool wholeMessage;
    } cases[] = {
        {valid, false, "Could not decipher the given data using the given password.", false},
        {"", true, "ResourceManagerImpl::load = unable to load file [TinyXML says: ", false},
        {"not XML at all", true, "ResourceManagerImpl::load = unable to load file [TinyXML says: ", false},
        {"<resource_manager><resources>", true,
         "ResourceManagerImpl::load = unable to load file [TinyXML says: ", false},
        // A cut-off last character: never read past the deciphered text.
        {"<?xml version=\"1.0\"?><resource_manager><resources><resource id=\"a\xEE", true,
         "ResourceManagerImpl::load = unable to load file [TinyXML says: ", false},
        {"<other/>", true, "ResourceManagerImpl::getResourceManager = unable to find resource_manager section", false},
        {"<resource_manager><i18n/></resource_manager>", true,
         "ResourceManagerImpl::getSection = unable to find section [resources]", false},
        {"<resource_manager><resources/></resource_manager>", true,
         "ResourceManagerImpl::getSection = unable to find section [i18n]", false},
        {"<resource_manager><resources><resource/></resources><i18n/></resource_manager>", true,
         "ResourceManagerImpl::getAttribute = Attribute [id] not found", false},
        {"<resource_manager><resources><resource id=\"x\"><!-- no --></resource></resources><i18n/>"
         "</resource_manager>",
         true, "Unknown platform: ", true},
        {"<resource_manager><resources><resource id=\"x\"><p platform=\"Windows\"/></resource></resources>"
         "<i18n/></resource_manager>",
         true, "Unknown platform: windows", true},
        {"<resource_manager><resources><resource id=\"x\" storage=\"SD_CARD\"/></resources><i18n/>"
         "</resource_manager>",
         true, "stringToStorageType received an unknown storage type: SD_CARD", false},
        {"<resource_manager><resources><resource id=\"x\" update=\"{60 25 * * * *}\"/></resources><i18n/>"
         "</resource_manager>",
         true, "Invalid value for Hour = 25", false},
        {"<resource_manager><resources><resource id=\"x\"><p platform=\"ios\" when=\"{5-1}\"/></resource>"
         "</resources><i18n/></resource_manager>",
         true, "Invalid Range definition 5-1", false},
    };
    // Two cases rest on how the children of a resource are read: a comment counts as a forward
    // with no platform, and the platform is put in lower case before it is matched, so Windows is
    // reported as windows.
    for (const auto& c : cases) {
        const std::string bytes = c.encipher ? Cipher::cipher(Data::New(c.manifest), "")->toString() : c.manifest;
        write(FileSystem::INTERNAL_STORAGE, ResourceManagerMP::MANIFEST_FILE_NAME, bytes);
        try {
            start();
            ADD_FAILURE() << "started with " << c.manifest;
        } catch (const std::exception& e) {
            if (c.wholeMessage) {
                EXPECT_STREQ(c.error, e.what()) << c.manifest;
            } else {
                EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << c.manifest << "\n" << e.what();
            }
        }
    }
}

TEST_F(ResourceManagerMPTest, PathsOutOfTheStorageAreRefusedQuietly) {
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <resources><resource id="escape" remote="yes" storage="INTERNAL_STORAGE"/></resources>
            <i18n default_locale="default"><default><escape>../outside.txt</escape></default></i18n>
        </resource_manager>)");
    // Holds text that would show up in the results of load if this file were read.
    std::ofstream(roots.folder.path + "/package/outside.txt") << "outside";
    start();
    RecordingDelegate delegate;
    EXPECT_EQ("<none>", load("escape", &delegate));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING", "The path '../outside.txt' leads out of its storage root."));
    EXPECT_EQ(Calls({"resourceError escape 0"}), delegate.calls);
    // The refusal does not reach the caller as an exception: the path is empty and the resource
    // counts as not downloaded.
    EXPECT_EQ("", manager->getResourceFullPath("escape"));
    EXPECT_FALSE(manager->isDownloaded("escape"));
    // Undeclared ids go through the search in the storages, which must refuse such paths as well.
    EXPECT_EQ("<none>", load("../outside.txt"));
    EXPECT_EQ("<none>", load("../../../etc/passwd"));
}

TEST_F(ResourceManagerMPTest, AFileThatCannotBeReadIsPassedOver) {
    start();
    // A folder under the resource's name exists but cannot be read as a file. Internal storage is
    // searched before the package, so the search meets it first, logs the error and goes on.
    application->getFileSystem()->createDirectory(FileSystem::INTERNAL_STORAGE, "data.bin");
    write(FileSystem::APP_STORAGE, "data.bin", "packaged data");
    EXPECT_EQ("packaged data", load("data.bin"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_ERROR", "The resource file 'data.bin' cannot be read: "));
}

TEST_F(ResourceManagerMPTest, PackageMatesThatCannotBeLookedUpDoNotFailTheLoad) {
    // The manifest stores img/level.png under the id as written, but the lookup converts it to
    // img_level__png and finds nothing. That throws while the package mates of level are gathered,
    // and must end as a warning.
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <resources>
                <package>
                    <resource id="level" remote="yes" storage="INTERNAL_STORAGE"/>
                    <resource id="img/level.png" remote="yes" storage="INTERNAL_STORAGE"/>
                </package>
            </resources>
            <i18n/>
        </resource_manager>)");
    start();
    RecordingDelegate delegate;
    EXPECT_EQ("<none>", load("level", &delegate));
    EXPECT_EQ(Calls({"resourceError level 0"}), delegate.calls);
    EXPECT_TRUE(Logged(log, "QPLX_LOG_WARNING",
                       "The package member 'img/level.png' is not fetched: ResourceManagerImpl::isDownloaded = "
                       "inexistent resource [img_level__png]"));
}

TEST_F(ResourceManagerMPTest, LookupsOfUndeclaredResourcesAndRunTimeDeclarations) {
    installManifest(FileSystem::APP_STORAGE, R"(
        <resource_manager>
            <resources><resource id="b"/><resource id="B"/><resource id="a"/></resources>
            <i18n default_locale="en-GB"><default/></i18n>
        </resource_manager>)");
    start();
    // Ids are ordered by character code, so the capital B (66) comes before a (97) and b (98),
    // whatever the order in the manifest.
    EXPECT_EQ("B", manager->resourceByIndex(0));
    EXPECT_EQ("b", manager->resourceByIndex(2));
    // For an undeclared id these three answer with an empty string or null, while the lookups in
    // the table below throw.
    EXPECT_EQ("", manager->getResourceFileName("nothing"));
    EXPECT_EQ("", manager->getResourceFullPath("nothing"));
    EXPECT_EQ(nullptr, manager->getResource("nothing"));
    // The messages carry the key, not the id as given: no/thing is reported as no_thing.
    const struct {
        std::function<void()> call;
        const char* message;
    } failures[] = {
        {[&] { manager->getResourceStorageType("no/thing"); }, "Resource no_thing not found"},
        {[&] { manager->isDownloaded("no/thing"); },
         "ResourceManagerImpl::isDownloaded = inexistent resource [no_thing]"},
        {[&] { manager->isRemote("no/thing"); }, "ResourceManagerImpl::isRemote = inexistent resource [no_thing]"},
        // The default locale names no section: the resource is declared all the same.
        {[&] { manager->addResource("c", "c.txt", FileSystem::TEMPORARY_STORAGE, true); },
         "i18n::addKeyToSection = no section named en-GB"},
    };
    for (const auto& failure : failures) {
        try {
            failure.call();
            ADD_FAILURE() << failure.message << " was not thrown";
        } catch (const ResourceManagerException& exception) {
            EXPECT_EQ(failure.message, exception.getMessage());
        }
    }
    // addResource declares the resource before it adds the file name to the section of the default
    // locale, so its exception leaves c declared and a caller cannot take the throw to mean that
    // nothing changed.
    EXPECT_EQ(FileSystem::TEMPORARY_STORAGE, manager->getResourceStorageType("c"));
    EXPECT_TRUE(manager->isRemote("c"));
}

TEST_F(ResourceManagerMPTest, InitStartsFromAClearStateAndEndForgetsEverything) {
    installFixture(FileSystem::APP_STORAGE, "PackageManifest.cf");
    start();
    manager->setLocale("fr-FR");
    manager->end();
    EXPECT_EQ(0u, manager->getResourceCount());
    EXPECT_EQ("", manager->getLocale());
    EXPECT_EQ("logo_ios", manager->translate("logo_ios"));

    // Without the manifest the same object has to start with the configuration alone; a resource
    // left from the first start would raise the count above 1.
    boost::filesystem::remove(packagePath(ResourceManagerMP::MANIFEST_FILE_NAME));
    manager->init(application.application);
    EXPECT_EQ(1u, manager->getResourceCount());
    EXPECT_EQ("configuration", load(CONFIGURATION_ID));
}

TEST(ResourceManagerMPLifetimeTest, NeitherTheApplicationNorTheManagerIsKeptAliveByItsParts) {
    testsupport::StorageRoots roots;
    // Built by hand rather than through the fixture, because the test has to let go of each owner
    // itself and see what remains.
    auto application = std::make_shared<testsupport::TestApplication>();
    framework::Application::setInstance(application);
    application->createPlatformLayer();
    auto manager = std::make_shared<ResourceManagerMP>();
    ::testing::internal::CaptureStdout();
    manager->init(application);
    ::testing::internal::GetCapturedStdout();
    framework::Application::setInstance(nullptr);
    // Queued work may hold references to the application, so it is run before the check.
    platform::MainLoop::getMain().runUntilIdle();

    const std::weak_ptr<framework::Application> applicationLeft = application;
    // The last owner here goes while the manager still lives, so expiry shows that the manager
    // holds no strong reference to the application.
    application.reset();
    EXPECT_TRUE(applicationLeft.expired());
    const std::weak_ptr<ResourceManagerDownloader> downloaderLeft = manager->getDownloader();
    const std::weak_ptr<ResourceManagerMP> managerLeft = manager;
    // The downloader was given a shared pointer to its manager in init. Had it kept one, the two
    // would hold each other and neither would expire.
    manager.reset();
    EXPECT_TRUE(managerLeft.expired());
    EXPECT_TRUE(downloaderLeft.expired());
}

TEST(ResourceManagerClassesTest, InterfacesAreKnownByNameAndImplementationsCreatedByIt) {
    for (const char* name :
         {"com::tessarine::core::util::ResourceManager", "com::tessarine::core::util::ResourceManagerDelegate",
          "com::tessarine::core::util::ResourceManagerDownloader"}) {
        // The name is known, but an interface has no instance to make, so newInstance throws.
        EXPECT_THROW(Class::forName(name)->newInstance(), IllegalStateException) << name;
    }
    const auto exception =
        Class::newTypedInstance<ResourceManagerException>("com::tessarine::core::util::ResourceManagerException");
    EXPECT_EQ("", exception->getMessage());
    EXPECT_TRUE(Class::newTypedInstance<ResourceManager>("com::tessarine::core::util::ResourceManagerMP"));
    EXPECT_TRUE(
        Class::newTypedInstance<ResourceManagerDownloader>("com::tessarine::core::util::ResourceManagerDownloaderMP"));
}

} // namespace
