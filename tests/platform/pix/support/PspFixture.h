#pragma once
// A GoogleTest fixture with a PSP stand-in per test: test certificates made once per program, the
// stand-in listening, and bank 341's test environment pointed at it (token URL, API URL, test CA).
// The directory is cleared after each test.

#include "PspStandIn.h"
#include "TestCertificates.h"
#include "platform/pix/PspDirectory.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarno::pix::testing {

class PspFixture : public ::testing::Test
{
protected:
    static constexpr const char* kClientId = "zarno-client-id";
    // Characters that must be form-encoded, so the token request's encoding is checked too.
    static constexpr const char* kClientSecret = "s3cr3t/Client+Value&x=1";
    static constexpr const char* kPixKey = "7d9f0335-8dcc-4054-9bf9-0dbd61d36906";

    static const TestCertificates& certificates()
    {
        static const TestCertificates instance;
        return instance;
    }

    void SetUp() override
    {
        ASSERT_TRUE(certificates().isValid()) << certificates().error().toStdString();
        m_standIn = std::make_unique<PspStandIn>(certificates());
        ASSERT_TRUE(m_standIn->isListening());
        PspDirectory::setEndpoints(341, PixAmbiente::Teste, endpoints());
    }

    void TearDown() override
    {
        PspDirectory::clear();
        m_standIn.reset();
    }

    PspDirectory::Endpoints endpoints(const QString& apiSuffix = QString()) const
    {
        return {m_standIn->tokenUrl(), m_standIn->apiUrl() + apiSuffix, certificates().caFile()};
    }

    PspStandIn& standIn() { return *m_standIn; }

private:
    std::unique_ptr<PspStandIn> m_standIn;
};

} // namespace zarno::pix::testing
