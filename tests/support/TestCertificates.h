#ifndef TESTS_SUPPORT_TESTCERTIFICATES_H
#define TESTS_SUPPORT_TESTCERTIFICATES_H

#include <stdlib.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <string>

namespace testsupport {

/*! A server's certificate (PEM) and its private key (PEM). */
struct ServerCertificate {
    std::string certificate;
    std::string key;
};

/*!
 Throwaway TLS certificates for the tests' servers on 127.0.0.1, made by
 openssl in a folder of their own (removed by the destructor):
 - authority: a certificate authority of the tests, which a program trusts
   when SSL_CERT_FILE names its file;
 - trusted: a server certificate for 127.0.0.1 and localhost signed by it;
 - selfSigned: a server certificate for 127.0.0.1 that signs itself, which
   no program may accept.
 isMade tells whether openssl made them all.
*/
class TestCertificates {
public:
    TestCertificates() : made(false) {
        char folderTemplate[] = "/tmp/pevrixjs-certificates-XXXXXX";
        if (mkdtemp(folderTemplate) == nullptr) {
            return;
        }
        folder = folderTemplate;
        authority = folder + "/authority.pem";
        trusted = {folder + "/trusted.pem", folder + "/trusted-key.pem"};
        selfSigned = {folder + "/self-signed.pem", folder + "/self-signed-key.pem"};
        const std::string newKey = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2";
        const std::string names = folder + "/names.cnf";
        const std::string request = folder + "/trusted.csr";
        const std::string quiet = " >/dev/null 2>&1";
        made = run("printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > '" + names + "'") &&
               run("openssl req -x509" + newKey + " -keyout '" + folder + "/authority-key.pem' -out '" + authority +
                   "' -subj '/CN=PevrixJS test authority'" + quiet) &&
               run("openssl req" + newKey + " -keyout '" + trusted.key + "' -out '" + request +
                   "' -subj /CN=127.0.0.1" + quiet) &&
               run("openssl x509 -req -in '" + request + "' -CA '" + authority + "' -CAkey '" + folder +
                   "/authority-key.pem' -set_serial 1 -days 2 -extfile '" + names + "' -out '" + trusted.certificate +
                   "'" + quiet) &&
               run("openssl req -x509" + newKey + " -keyout '" + selfSigned.key + "' -out '" +
                   selfSigned.certificate + "' -subj /CN=127.0.0.1 -addext 'subjectAltName=IP:127.0.0.1'" + quiet);
    }

    ~TestCertificates() {
        if (!folder.empty()) {
            boost::system::error_code ignored;
            boost::filesystem::remove_all(folder, ignored);
        }
    }

    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool isMade() const { return made; }

    std::string authority;
    ServerCertificate trusted;
    ServerCertificate selfSigned;

private:
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::string folder;
    bool made;
};

} // namespace testsupport

#endif
