// What a screen reader hears: the statistics in a live region and the queue
// in words, the picture's description, changed at most once a second: more
// often would be more than a listener can follow, and costs the page a
// layout each time.

export function createSpoken(layout, core) {
  const explained = new Map(layout.explanations.map((row) => [row.object, row]));
  const queueWords = document.getElementById("queueWords");
  const statistics = document.getElementById("statistics");
  statistics.replaceChildren(...layout.statistics.map(() => document.createElement("li")));
  let spokenAt = -Infinity;
  return {
    speak(labels, now = false) {
      const time = performance.now();
      if (!now && time - spokenAt < 1000) return;
      spokenAt = time;
      const words = core.text("wl_queue_words");
      if (queueWords.textContent !== words) queueWords.textContent = words;
      layout.statistics.forEach((object, k) => {
        const item = `${explained.get(object).name}: ${labels[object][0]}`;
        if (statistics.children[k].textContent !== item) statistics.children[k].textContent = item;
      });
    },
  };
}
