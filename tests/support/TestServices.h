#ifndef TESTS_SUPPORT_TESTSERVICES_H
#define TESTS_SUPPORT_TESTSERVICES_H

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"

/*!
 Small services that the framework creates by class name, for the tests of
 the service framework. Each reads its settings from its "data" dictionary:
   "name"        String: how the journal names it ("?" without one);
   "failInit"    String: "exception" makes init throw an IllegalStateException,
                 "std" a std::runtime_error;
   "failEnd"     Boolean: end throws after it has been journalled;
   "failSolved"  Boolean: dependenciesSolved throws;
   "keepContext" Boolean: the service keeps its context (a listener must not:
                 the application would then hold the whole framework);
   "declines"    Boolean: a decision maker answers every question with type 0.
*/
namespace frameworktest {

/*!
 What the services did, in order: "init A", "set A.attr=B" (or "=null"), "solved A", "end A",
 and "asked A" for a question put to a decision maker.
*/
std::vector<std::string>& journal();

class TestService;

/*! Every test service whose init ran, so that a test can reach it after the framework dropped it. */
std::vector<std::shared_ptr<TestService>>& madeServices();

/*! The service journalled under name, or empty. */
std::shared_ptr<TestService> madeService(const std::string& name);

/*! Empties the journal and the list of services. */
void forgetServices();

class TestService : public com::tessarine::core::framework::Service {
public:
    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    void init(const com::tessarine::core::framework::SPServiceContext& context) override;
    void end() override;
    void dependenciesSolved(const com::tessarine::core::framework::SPServiceContext& context) override;

    std::string name = "?";
    com::tessarine::core::framework::SPServiceContext keptContext;

protected:
    void recordSet(const std::string& attribute, const com::tessarine::core::SPObject& value);

private:
    bool failEnd = false;
    bool failSolved = false;
};

class PlainService : public com::tessarine::core::Object, public TestService {
    QPLX_CLASS_OBJECT
public:
    void set(const std::string& key, const com::tessarine::core::SPObject& value) override;
};

/*! Journals "tick name" for every frame tick. */
class ListenerService : public com::tessarine::core::framework::ApplicationAdapter, public TestService {
    QPLX_CLASS_OBJECT
public:
    void set(const std::string& key, const com::tessarine::core::SPObject& value) override;
    void applicationTick(const com::tessarine::core::framework::SPApplicationEvent& event) override;
};

/*! Answers the orientation questions for portrait and landscape left (mask 5), unless it declines. */
class DecisionMakerService : public com::tessarine::core::Object,
                             public TestService,
                             public com::tessarine::core::framework::ApplicationDecisionMaker {
    QPLX_CLASS_OBJECT
public:
    void init(const com::tessarine::core::framework::SPServiceContext& context) override;
    void set(const std::string& key, const com::tessarine::core::SPObject& value) override;
    com::tessarine::core::framework::SPApplicationDecisionMakerResponse
    makeADecision(const com::tessarine::core::framework::SPApplicationDecisionMakerData& data) override;

private:
    bool declines = false;
};

/*! Creatable by name, but no service. */
class NotAService : public com::tessarine::core::Object {
    QPLX_CLASS_OBJECT
};

// Configuration builders.

typedef std::initializer_list<std::pair<std::string, com::tessarine::core::SPObject>> Entries;

/*! A dictionary of the entries. */
com::tessarine::core::SPDictionary dictionary(Entries entries);

/*!
 A service element of the given class whose data holds the settings and, unless
 they name it otherwise, the service's name; the test may add further keys to it.
*/
com::tessarine::core::SPDictionary serviceElement(const std::string& name, const std::string& className,
                                                  Entries settings = {});

/*! A module element whose "Services" holds the entries. */
com::tessarine::core::SPDictionary moduleElement(Entries services);

/*! A root dictionary whose "ApplicationContext" holds the entries. */
com::tessarine::core::SPDictionary configuration(Entries applicationContext);

/*!
 A new service of class T, initialised (outside any framework) with a context
 whose data names it and holds the settings.
*/
template <typename T> std::shared_ptr<T> startedService(const std::string& name, Entries settings = {}) {
    const std::shared_ptr<T> service = std::make_shared<T>();
    const com::tessarine::core::SPDictionary data = dictionary(settings);
    data->put("name", std::make_shared<com::tessarine::core::String>(name));
    const auto context = std::make_shared<com::tessarine::core::framework::ServiceContext>();
    context->init(std::make_shared<com::tessarine::core::framework::ModuleContext>(), data);
    service->init(context);
    return service;
}

} // namespace frameworktest

#endif
