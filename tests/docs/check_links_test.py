#!/usr/bin/env python3
"""The link checker itself: GitHub's anchors, and broken links found in a
small tree of Markdown files while good ones pass."""

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_links  # noqa: E402  (found through the path above)


class Anchors(unittest.TestCase):
    def test_headings_make_githubs_anchors(self):
        cases = [
            ("The controls", "the-controls"),
            ("The batch mode: `waitline-batch`", "the-batch-mode-waitline-batch"),
            ("The web page's figures", "the-web-pages-figures"),
            ('At most ten places: "M/M/1" is M/M/1/10', "at-most-ten-places-mm1-is-mm110"),
            ("Little's law", "littles-law"),
            ("What if", "what-if"),
            ("Keys and the right-click menu", "keys-and-the-right-click-menu"),
            ("One tick, one action", "one-tick-one-action"),
            ("σ(W) and ρ", "σw-and-ρ"),
            ("snake_case and *emphasis*", "snake_case-and-emphasis"),
            ("A [link](x.md) inside", "a-link-inside"),
            ("two  spaces", "two--spaces"),
            ("¼× to 4× — speeds", "-to-4--speeds"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading=heading):
                self.assertEqual(check_links.slug(heading), anchor)

    def test_repeated_headings_are_numbered_and_code_is_no_heading(self):
        text = "# Notes\n\n## Notes\n\n```\n# not a heading\n```\n\nSetext\n======\n\n## Notes #\n"
        self.assertEqual(check_links.anchors(text), {"notes", "notes-1", "notes-2", "setext"})


class BrokenLinks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name).resolve()
        (self.root / "docs").mkdir()
        (self.root / "docs" / "guide.md").write_text(
            "# Guide\n\n## The controls\n\n[back](../README.md#top)\n", encoding="utf-8")
        (self.root / "docs" / "picture.png").write_bytes(b"")

    def tearDown(self):
        self.folder.cleanup()

    def problems(self, readme):
        (self.root / "README.md").write_text("# Top\n\n" + readme, encoding="utf-8")
        return check_links.broken_links(self.root, check_links.default_files(self.root))

    def test_good_links_pass(self):
        good = [
            "[guide](docs/guide.md)",
            "[controls](docs/guide.md#the-controls)",
            "![picture](docs/picture.png)",
            "[here](#top)",
            "[folder](docs/)",
            "[web](https://example.org/missing.md#nowhere)",
            "[split\ntext](docs/guide.md#the-controls)",
            '[titled](docs/guide.md "The guide")',
            "`[code](missing.md)`",
            "```\n[fenced](missing.md)\n```",
            "[ref]: docs/guide.md#guide",
        ]
        for link in good:
            with self.subTest(link=link):
                self.assertEqual(self.problems(link + "\n"), [])

    def test_broken_links_are_named_with_their_line(self):
        broken = [
            ("[gone](docs/missing.md)", "no such file"),
            ("[anchor](docs/guide.md#controls)", "no heading makes the anchor #controls"),
            ("[here](#nowhere)", "no heading makes the anchor #nowhere"),
            ("![picture](docs/picture.jpg)", "no such file"),
            ("[outside](../elsewhere.md)", "it leads out of the repository"),
            ("[image anchor](docs/picture.png#top)", "an anchor on a file that has no headings"),
            ("[empty]()", "the link is empty"),
            ("[ref]: docs/gone.md", "no such file"),
            ("[case](docs/guide.md#The-controls)", "no heading makes the anchor #The-controls"),
        ]
        for link, reason in broken:
            with self.subTest(link=link):
                problems = self.problems("text\n" + link + "\n")
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith("README.md:4: "), problems[0])
                self.assertTrue(problems[0].endswith(reason), problems[0])

    def test_links_of_every_file_under_docs_are_checked(self):
        (self.root / "docs" / "guide.md").write_text("# Guide\n\n[top](../README.md#bottom)\n", encoding="utf-8")
        self.assertEqual(self.problems(""), ["docs/guide.md:3: (../README.md#bottom): no heading makes the anchor #bottom"])

    def test_main_fails_on_a_broken_link_and_without_files(self):
        def status(root):
            with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
                return check_links.main([str(root)])

        (self.root / "README.md").write_text("# Top\n\n[gone](missing.md)\n", encoding="utf-8")
        self.assertEqual(status(self.root), 1)
        (self.root / "README.md").write_text("# Top\n\n[guide](docs/guide.md)\n", encoding="utf-8")
        self.assertEqual(status(self.root), 0)
        with tempfile.TemporaryDirectory() as empty:
            self.assertEqual(status(empty), 1)


if __name__ == "__main__":
    unittest.main()
