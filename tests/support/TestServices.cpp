/*
 * Test services that a configuration steers and that write their life-cycle calls into one
 * process-wide journal, so a test can compare the order of calls. TestService::init reads the name
 * and the failure switches from the service context, and later calls act on those stored values.
 * Services that reach init also enter a second shared list, which madeService searches by name.
 * Both lists grow until forgetServices empties them, so entries of one test reach the next without
 * that call. The builders at the end nest dictionaries into a configuration for such services.
 */
#include "support/TestServices.h"

#include <stdexcept>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"

QPLX_REGISTER_CLASS(frameworktest::PlainService)
QPLX_REGISTER_CLASS(frameworktest::ListenerService)
QPLX_REGISTER_CLASS(frameworktest::DecisionMakerService)
QPLX_REGISTER_CLASS(frameworktest::NotAService)

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace frameworktest {

std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// The list shares ownership, so a service can still be inspected after its context has let go of
// it.
std::vector<std::shared_ptr<TestService>>& madeServices() {
    static std::vector<std::shared_ptr<TestService>> services;
    return services;
}

// The first match in order of init wins when names repeat; the pointer is empty when no service of
// that name reached init.
std::shared_ptr<TestService> madeService(const std::string& name) {
    for (const std::shared_ptr<TestService>& service : madeServices()) {
        if (service->name == name) {
            return service;
        }
    }
    return std::shared_ptr<TestService>();
}

void forgetServices() {
    journal().clear();
    madeServices().clear();
}

uint32 TestService::getVersionMajor() {
    return 0;
}

uint32 TestService::getVersionMinor() {
    return 0;
}

uint32 TestService::getVersionRevision() {
    return 7;
}

std::string TestService::getVersion() {
    return "test-" + name;
}

void TestService::init(const SPServiceContext& context) {
    name = context->getCheckedDefaultValue<String>("name", String("?"))->getText();
    failEnd = context->getCheckedDefaultValue<Boolean>("failEnd", Boolean(false))->boolValue();
    failSolved = context->getCheckedDefaultValue<Boolean>("failSolved", Boolean(false))->boolValue();
    if (context->getCheckedDefaultValue<Boolean>("keepContext", Boolean(false))->boolValue()) {
        keptContext = context;
    }
    journal().push_back("init " + name);
    // shared_from_this needs the service to be owned by a shared_ptr already; the list then joins
    // that ownership instead of starting a second count.
    madeServices().push_back(std::dynamic_pointer_cast<TestService>(dynamic_cast<Object*>(this)->shared_from_this()));
    // Failing comes last, so a service that refuses still has its "init" entry and can be found by
    // name. Any text but the two below lets init succeed.
    const std::string failure = context->getCheckedDefaultValue<String>("failInit", String(""))->getText();
    if (failure == "exception") {
        QPLX_THROW(IllegalStateException, "init refused");
    }
    if (failure == "std") {
        throw std::runtime_error("init broke");
    }
}

void TestService::end() {
    journal().push_back("end " + name);
    if (failEnd) {
        QPLX_THROW(IllegalStateException, "end refused by " + name);
    }
}

void TestService::dependenciesSolved(const SPServiceContext& context) {
    journal().push_back(std::string("solved ") + name + (context ? "" : " without context"));
    if (failSolved) {
        QPLX_THROW(IllegalStateException, "dependenciesSolved refused");
    }
}

// With "b" handed to "a" under "link" the entry is "set a.link=b"; other objects show their
// toString, and null shows as "null".
void TestService::recordSet(const std::string& attribute, const SPObject& value) {
    const std::shared_ptr<TestService> dependency = std::dynamic_pointer_cast<TestService>(value);
    journal().push_back("set " + name + "." + attribute + "=" +
                        (dependency ? dependency->name
                         : value    ? value->toString()
                                    : "null"));
}

void PlainService::set(const std::string& key, const SPObject& value) {
    recordSet(key, value);
}

void ListenerService::set(const std::string& key, const SPObject& value) {
    recordSet(key, value);
}

void DecisionMakerService::set(const std::string& key, const SPObject& value) {
    recordSet(key, value);
}

void ListenerService::applicationTick(const SPApplicationEvent&) {
    journal().push_back("tick " + name);
}

void DecisionMakerService::init(const SPServiceContext& context) {
    // Read before the base init, which may throw, so the setting is stored either way.
    declines = context->getCheckedDefaultValue<Boolean>("declines", Boolean(false))->boolValue();
    TestService::init(context);
}

SPApplicationDecisionMakerResponse DecisionMakerService::makeADecision(const SPApplicationDecisionMakerData& data) {
    journal().push_back("asked " + name);
    if (declines) {
        return std::make_shared<ApplicationDecisionMakerResponse>(0, SPObject());
    }
    return answerDecisionRequest(data, 5, 0);
}

SPDictionary dictionary(Entries entries) {
    const SPDictionary made = Dictionary::New();
    for (const std::pair<std::string, SPObject>& entry : entries) {
        made->put(entry.first, entry.second);
    }
    return made;
}

// A "name" in settings wins over the argument, so the journal can show another name than the one
// passed here.
SPDictionary serviceElement(const std::string& name, const std::string& className, Entries settings) {
    const SPDictionary data = dictionary(settings);
    if (!data->hasKey("name")) {
        data->put("name", String::New(name));
    }
    return dictionary({{"serviceClassName", String::New(className)}, {"ServiceContext", dictionary({{"data", data}})}});
}

SPDictionary moduleElement(Entries services) {
    return dictionary({{"Services", dictionary(services)}});
}

SPDictionary configuration(Entries applicationContext) {
    return dictionary({{"ApplicationContext", dictionary(applicationContext)}});
}

} // namespace frameworktest
