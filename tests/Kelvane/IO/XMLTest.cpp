/*
 * Checks the XML reader on small texts, comparing what its iterators visit with lists written out
 * by hand. Each test gets its document from parse and then walks it with plain, named or attribute
 * iterators. There is no end iterator to compare with: a walk is over when the public mCurrentNode
 * or mCurrentAttribute is null, so the tests read those fields directly. A failed load shows as a
 * null mXMLDocument inside a document object that still exists, which is why most tests assert on
 * that field before they walk.
 */
#include <Kelvane/IO/XML.h>

#include <Kelvane/Core/Property.h>

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::Property;
using Kelvane::XMLDocument;

namespace
{
    // Passes the length on its own, so a text with a zero byte in it reaches the reader whole. The
    // returned pointer is never null, even for input that can't be loaded; check mXMLDocument
    // instead.
    std::unique_ptr<XMLDocument> parse(const std::string& text, const std::string& root)
    {
        return std::make_unique<XMLDocument>(text.data(), static_cast<unsigned long>(text.size()), root);
    }

    // Drains an iterator into the list of node names it stops at. It takes its argument by value,
    // so the caller's iterator stays where it was, and it increments only while a node is left,
    // because prefix increment on a plain iterator at its end fails an assertion.
    template <typename It>
    std::vector<std::string> names(It it)
    {
        std::vector<std::string> out;
        while (it.mCurrentNode)
        {
            // Wrapping the node in a plain Iterator gets the name the same way whatever type It
            // is.
            out.push_back(XMLDocument::Iterator(it.mCurrentNode).getNodeName());
            ++it;
        }
        return out;
    }

    // Shared by most tests, and its layout matters: a comment and an Other element sit between the
    // Sound elements, the deeper Files element comes before the shallower one, one attribute is
    // empty, and Label holds nothing but text. Changing it changes the expected lists below.
    const char* const kDescription = R"(<?xml version="1.0"?>
<ArchiveDescription version="3">
  <Sounds>
    <Sound path="a.wav" reload="1"/>
    <!-- a comment between two elements -->
    <Sound path="b.wav"/>
    <Other/>
    <Sound path="c.wav"/>
  </Sounds>
  <Deep><Deeper><Files id="inner"/></Deeper></Deep>
  <Files id="outer"><File path="x" empty=""/></Files>
  <Label>only text</Label>
</ArchiveDescription>
)";

    TEST(XMLTest, RootIteratorStandsOnTheRootAndChildrenSkipText)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::Iterator root = doc->getRootIterator();
        EXPECT_EQ("ArchiveDescription", root.getNodeName());
        // The line breaks and indentation between the elements are text nodes in XML, so a walk
        // that didn't skip text would give more than these four names.
        EXPECT_EQ((std::vector<std::string>{"Sounds", "Deep", "Files", "Label"}), names(root.getChildIterator()));
        EXPECT_EQ("root_node", XMLDocument::ROOT_NODE_NAME_KEY);
    }

    TEST(XMLTest, PlainIteratorCountsACommentAsAStepButNamedIteratorDoesNot)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::Iterator sounds = doc->getRootIterator().getChildIterator();
        ASSERT_EQ("Sounds", sounds.getNodeName());
        // A comment is a stop of its own and reports the name "comment", so code that walks with
        // the plain iterator has to expect names that are not elements.
        EXPECT_EQ((std::vector<std::string>{"Sound", "comment", "Sound", "Other", "Sound"}),
                  names(sounds.getChildIterator()));

        std::vector<std::string> paths;
        // The named walk passes over whatever lies between matches: one increment goes from a.wav
        // over the comment to b.wav, the next over Other to c.wav.
        for (XMLDocument::NamedIterator it = sounds.getChildNamedIterator("Sound"); it.mCurrentNode; ++it)
        {
            Property path;
            ASSERT_TRUE(it.getAttribute("path", path));
            paths.push_back(path.asString());
        }
        EXPECT_EQ((std::vector<std::string>{"a.wav", "b.wav", "c.wav"}), paths);
        EXPECT_EQ(nullptr, sounds.getChildNamedIterator("Missing").mCurrentNode);
    }

    TEST(XMLTest, IteratorToFindsTheFirstElementInDocumentOrderAtAnyDepth)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        Property id;
        // The inner Files lies three levels below the root and the outer one only one level, yet
        // the inner one is opened first in the text. A search level by level would return "outer"
        // here.
        ASSERT_TRUE(doc->getIteratorTo("Files").getAttribute("id", id));
        EXPECT_EQ("inner", id.asString());

        XMLDocument::NamedIterator files = doc->getNamedIteratorTo("Files");
        ASSERT_NE(nullptr, files.mCurrentNode);
        // Increment moves among the siblings of the node that was found and doesn't resume the
        // search through the document, so the outer Files is not reached from here.
        ++files;
        EXPECT_EQ(nullptr, files.mCurrentNode) << "the inner Files element has no siblings of that name";

        EXPECT_EQ(nullptr, doc->getIteratorTo("ArchiveDescription").mCurrentNode) << "the root is never compared";
        EXPECT_EQ(nullptr, doc->getIteratorTo("Nowhere").mCurrentNode);

        // Root and nested element share the name A, and only the nested one has the attribute.
        // Reading "inside" therefore shows that the search passed over the root and went on below
        // it.
        auto nested = parse("<A><B><A tag='inside'/></B></A>", "A");
        ASSERT_TRUE(nested->getIteratorTo("A").getAttribute("tag", id));
        EXPECT_EQ("inside", id.asString());
    }

    TEST(XMLTest, AttributesAreTextPropertiesAndMissingOnesLeaveTheDefault)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::Iterator file = doc->getIteratorTo("File");

        // Starting from 42 makes an untouched value visible. A missing attribute returns false and
        // keeps the 42, while an attribute that is present but empty returns true and replaces the
        // number with an empty string.
        Property value(42);
        EXPECT_FALSE(file.getAttribute("absent", value));
        EXPECT_EQ(42, value.asInt()) << "untouched";
        EXPECT_TRUE(file.getAttribute("empty", value));
        EXPECT_EQ(Property::PT_STRING, value.getType());
        EXPECT_EQ("", value.asString());

        Property reload;
        ASSERT_TRUE(doc->getIteratorTo("Sound").getAttribute("reload", reload));
        // The attribute is the text "1"; the number and the truth value come from converting it
        // when it is read.
        EXPECT_EQ(1, reload.asInt());
        EXPECT_TRUE(reload.asBool());

        std::vector<std::string> pairs;
        // An attribute iterator is built from a raw node pointer and yields the attributes in the
        // order they are written. A null node is accepted too and gives an iterator already at its
        // end.
        for (XMLDocument::AttributeIterator it(file.mCurrentNode); it.mCurrentAttribute; ++it)
        {
            pairs.push_back(it.getName() + "=" + it.getValue().asString());
        }
        EXPECT_EQ((std::vector<std::string>{"path=x", "empty="}), pairs);
        EXPECT_EQ(nullptr, XMLDocument::AttributeIterator(nullptr).mCurrentAttribute);
    }

    TEST(XMLTest, TextOnlyElementsHaveNoChildrenAndEndIteratorsStayPut)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::Iterator label = doc->getIteratorTo("Label");
        ASSERT_NE(nullptr, label.mCurrentNode);
        XMLDocument::Iterator child = label.getChildIterator();
        EXPECT_EQ(nullptr, child.mCurrentNode);

        // At the end, the postfix form of the plain iterator stays put, while its prefix form
        // fails an assertion, as the last test shows. The named iterator tolerates both forms.
        XMLDocument::Iterator before = child++;
        EXPECT_EQ(nullptr, before.mCurrentNode);
        EXPECT_EQ(nullptr, child.mCurrentNode) << "postfix increment does nothing at the end";

        XMLDocument::NamedIterator named = label.getChildNamedIterator("x");
        ++named;
        named++;
        EXPECT_EQ(nullptr, named.mCurrentNode);

        // An iterator at its end still answers queries: no attribute, an empty name, and a child
        // iterator that is at its end as well.
        Property untouched(7);
        EXPECT_FALSE(child.getAttribute("path", untouched));
        EXPECT_EQ("", child.getNodeName());
        EXPECT_EQ(nullptr, child.getChildIterator().mCurrentNode);
    }

    TEST(XMLTest, CopiedIteratorsWalkIndependently)
    {
        auto doc = parse(kDescription, "ArchiveDescription");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::NamedIterator first = doc->getIteratorTo("Sounds").getChildNamedIterator("Sound");
        XMLDocument::NamedIterator copy(first);
        ++copy;
        Property path;
        ASSERT_TRUE(first.getAttribute("path", path));
        EXPECT_EQ("a.wav", path.asString());
        // Reusing path works because a successful getAttribute replaces the earlier value.
        ASSERT_TRUE(copy.getAttribute("path", path));
        EXPECT_EQ("b.wav", path.asString());
        // mFirstNode keeps the start of the walk, so after one increment the copy still points
        // back to the a.wav element on which the other iterator stands.
        EXPECT_EQ(first.mCurrentNode, copy.mFirstNode);
    }

    // One input that must not load. logLine is the text expected right after the "[Kelvane]
    // ERROR:" prefix, and logsParseError asks for a further line about malformed XML besides it.
    struct FailureCase
    {
        std::string text;
        std::string expectedRoot;
        std::string logLine;
        bool logsParseError;
    };

    TEST(XMLTest, UnusableInputYieldsNoDocumentAndOneReportedLine)
    {
        // A wrong root and an empty text are reported without a parse error, the malformed texts
        // with one. The last text needs its explicit length of 14, made of 6 characters, the zero
        // byte and 7 more; built from the literal alone, the string would stop at the zero byte.
        const std::vector<FailureCase> cases = {
            {"<Widgets><Widget/></Widgets>", "ArchiveDescription",
             "ERROR! Xml file root(Widgets) does not match 'ArchiveDescription' in XML\n", false},
            {"", "Root", "ERROR! no root element in XML\n", false},
            {"<Root><Open></Root>", "Root", "ERROR! no root element in XML\n", true},
            {"not xml at all", "Root", "ERROR! no root element in XML\n", true},
            {std::string("<Root>\0</Root>", 14), "Root", "ERROR! no root element in XML\n", true},
        };
        for (const FailureCase& c : cases)
        {
            // Capturing has to begin before parse, since the messages are written while the
            // document is being constructed.
            testing::internal::CaptureStderr();
            auto doc = parse(c.text, c.expectedRoot);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(nullptr, doc->mXMLDocument) << c.text;
            EXPECT_EQ(nullptr, doc->mRootNode) << c.text;
            if (c.logLine.empty())
                EXPECT_EQ(std::string::npos, err.find("ERROR! ")) << c.text << " -> " << err;
            else
                EXPECT_NE(std::string::npos, err.find("[Kelvane] ERROR:" + c.logLine)) << c.text << " -> " << err;
            if (c.logsParseError)
            {
                EXPECT_NE(std::string::npos, err.find("[Kelvane] ERROR:XMLDocument: malformed XML at line "))
                    << c.text << " -> " << err;
            }
            doc.reset(); // destroying a document that never loaded is safe
        }

        testing::internal::CaptureStderr();
        XMLDocument nullBuffer(nullptr, 0, "Root");
        // Compares the whole output, so a null buffer of length 0 must give this one line and no
        // parse error, just like an empty text.
        EXPECT_EQ("[Kelvane] ERROR:ERROR! no root element in XML\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(nullptr, nullBuffer.mXMLDocument);
    }

    TEST(XMLTest, ExternalEntitiesAndDtdsAreNeverLoaded)
    {
        // Both files really exist, so their missing effect can't be put down to a path that leads
        // nowhere. If read, the entity would add a Secret element and the DTD would give Root a
        // default attribute.
        PondleTest::TempDir dir;
        const std::string secret = dir.write("secret.xml", "<Secret leaked=\"yes\"/>");
        const std::string dtd = dir.write("defaults.dtd", "<!ATTLIST Root injected CDATA \"yes\">");

        const std::string text = "<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE Root SYSTEM \"file://" + dtd + "\" [\n"
                                 "  <!ENTITY xxe SYSTEM \"file://" + secret + "\">\n"
                                 "]>\n"
                                 "<Root><Before/>&xxe;<After/></Root>\n";
        auto doc = parse(text, "Root");
        ASSERT_NE(nullptr, doc->mXMLDocument) << "the document itself is well-formed";
        EXPECT_EQ(nullptr, doc->getIteratorTo("Secret").mCurrentNode) << "the external entity was expanded";
        Property injected;
        EXPECT_FALSE(doc->getRootIterator().getAttribute("injected", injected)) << "the external DTD was loaded";
        // On its own this would also pass if After were not found, as an end iterator has no
        // children either. The next line rules that out and shows that the walk gets past the
        // entity reference.
        EXPECT_EQ(nullptr, doc->getIteratorTo("After").getChildIterator().mCurrentNode);
        EXPECT_NE(nullptr, doc->getIteratorTo("After").mCurrentNode);
    }

    TEST(XMLTest, InternalEntityReferencesStayOpaqueToTheIterators)
    {
        // Walking into a reference would reach the entity's declaration and re-expand its content on every use.
        std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [\n  <!ENTITY leaf \"<Leaf/>\">\n"
                           "  <!ENTITY many \"";
        // Puts ten references to leaf inside many, so a walk that entered the reference in Root
        // would come upon Leaf elements.
        for (int i = 0; i < 10; ++i)
        {
            text += "&leaf;";
        }
        text += "\">\n]>\n<Root>&many;<Last/></Root>\n";

        auto doc = parse(text, "Root");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        EXPECT_EQ(nullptr, doc->getIteratorTo("Leaf").mCurrentNode) << "entity content was searched as elements";
        EXPECT_NE(nullptr, doc->getIteratorTo("Last").mCurrentNode);
        XMLDocument::Iterator reference = doc->getRootIterator().getChildIterator();
        ASSERT_NE(nullptr, reference.mCurrentNode);
        // The first child of Root is the reference, reported under the entity's name. It has
        // neither children nor attributes for the iterators, and Last remains reachable after it.
        EXPECT_EQ("many", reference.getNodeName()) << "the reference itself is one step";
        EXPECT_EQ(nullptr, reference.getChildIterator().mCurrentNode);
        EXPECT_EQ(nullptr, XMLDocument::AttributeIterator(reference.mCurrentNode).mCurrentAttribute);
    }

    TEST(XMLAssertionTest, WalkingPastTheEndOrAnUnloadedDocumentFailsAnAssertion)
    {
        auto doc = parse("<Root/>", "Root");
        ASSERT_NE(nullptr, doc->mXMLDocument);
        XMLDocument::Iterator end = doc->getRootIterator().getChildIterator();
        // The checks look for the name of the pointer that the failed assertion mentions, so
        // renaming one of these fields breaks them.
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { ++end; }), HasSubstr("mCurrentNode"));

        testing::internal::CaptureStdout();
        auto broken = parse("<Other/>", "Root");
        testing::internal::GetCapturedStdout();
        // The broken document is a real object whose mXMLDocument is null; asking it for an
        // iterator is what fails, not constructing it.
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { broken->getRootIterator(); }), HasSubstr("mXMLDocument"));
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { broken->getIteratorTo("x"); }), HasSubstr("mXMLDocument"));

        // Root has no attributes, so this iterator starts at its end and asking it for a name is
        // already one step too far.
        XMLDocument::AttributeIterator noAttributes(doc->mRootNode);
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { noAttributes.getName(); }), HasSubstr("mCurrentAttribute"));
    }
}
