// The generator of the contract tables refuses faulty descriptions: each case copies the descriptions,
// adds one fault to a module and expects the generation to fail and name the fault; the unchanged
// copy generates every module.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Outcome of one generator run: the exit code, or -1 when the process did not exit normally, and
// all text it wrote to standard error.
struct Generation
{
    int exitCode;
    std::string errors;
};

class GeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory name joins the run's random seed with the test name, so different tests
        // and runs do not share a directory; anything left from an earlier run is removed first.
        m_dir = fs::temp_directory_path() /
                ("zarno-contracts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Each test works on its own copy of the descriptions, so appended faults never reach the
        // source tree.
        fs::copy(fs::path(ZARNO_SOURCE_DIR) / "contracts" / "descriptions", m_dir / "descriptions");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void append(const std::string& file, const std::string& lines)
    {
        // Opened in append mode and wrapped in newlines so the added lines never merge with the
        // file's last line; the temporary stream closes at the end of the statement, before
        // generate reads the file.
        std::ofstream(m_dir / "descriptions" / file, std::ios::app) << "\n" << lines << "\n";
    }

    Generation generate()
    {
        const fs::path errors = m_dir / "errors.txt";
        // Every path is quoted to allow spaces, and standard error is redirected to a file so the
        // messages can be read back after std::system returns.
        const std::string command = std::string("\"") + ZARNO_PYTHON + "\" \"" + ZARNO_SOURCE_DIR +
                                    "/contracts/tools/generate_contracts.py\" \"" +
                                    (m_dir / "descriptions").string() + "\" \"" + (m_dir / "out").string() +
                                    "\" 2> \"" + errors.string() + "\"";
        const int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        // The status from std::system is decoded as a wait status: the exit code when the script
        // exited normally, -1 otherwise, for example when killed by a signal.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    fs::path m_dir;
};

} // namespace

// The unchanged copy must succeed and yield one .cpp per module plus the module list; on a
// non-zero exit the error text is printed with the failure.
TEST_F(GeneratorTest, generatesEveryModuleFromTheDescriptions)
{
    const Generation result = generate();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir / "out"))
        files += entry.path().extension() == ".cpp";
    EXPECT_EQ(files, 12u); // eleven modules and the module list
}

TEST_F(GeneratorTest, refusesFaultyDescriptions)
{
    // Each case gives a label for the trace, the description file to extend, the lines to append
    // and a text the error output must contain.
    const struct
    {
        const char* fault;
        const char* file;
        const char* lines;
        const char* message;
    } cases[] = {
        {"class declared twice", "WS_CEP.contract", "class CepStruct: cep string",
         "CepStruct declared twice"},
        {"member declared twice", "WS_CEP.contract", "class Extra: a string; a int",
         "Extra.a declared twice"},
        {"inherited member declared again", "ApisulLog.contract",
         "namespace X\ndefaults transport\nclass Extra2, extends RetornoModelo2: TransacaoOk boolean",
         "Extra2.TransacaoOk declared twice"},
        {"repeated enumeration value", "WS_CEP.contract", "enum Sizes: \"S\", \"M\", \"S\"",
         "duplicate or missing values"},
        {"unknown member type", "WS_CEP.contract", "class Extra: a Missing", "unknown type Missing"},
        {"array of an unknown type", "WS_CEP.contract", "array ArrayOfMissing of Missing",
         "unknown type Missing"},
        {"operation declared twice", "WS_MDE.contract", "op AS_Execute()", "duplicate operation"},
        {"parameter declared twice", "WS_MDE.contract", "op Other(a string; a int)", "duplicate parameter"},
        {"unknown mark", "WS_CEP.contract", "class Extra: a string (sometimes)", "unknown mark"},
        {"item name on a plain member", "WS_CEP.contract", "class Extra: a string (items \"x\")",
         "item name on a member that is not an array"},
        {"own class clashing with a shared one under the module's names", "WSMDFe.contract",
         "namespace X\nclass Empresa4: a string", "Empresa4 declared twice"},
        {"member referring to an element class", "WSCargas.contract", "namespace X\nclass Extra: a Veiculo2",
         "Veiculo2 is an element class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // TearDown then SetUp restores a fresh copy before each case, so every run carries exactly
        // one fault and no fault from an earlier case.
        TearDown();
        SetUp();
        append(c.file, c.lines);
        const Generation result = generate();
        // A refusal must end with exit code 1, and the expected message may appear anywhere in the
        // error output.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}
