// The page's address: the notices about what it gave, and the settings in
// effect written back into it, so that copying the address shares the run.

export function showNotices(box, notices) {
  for (const notice of notices) {
    const p = document.createElement("p");
    p.textContent = notice; // text only: nothing from the address is run
    box.append(p);
  }
}

// The core writes the query in the form the browser reports it, and hands it
// over only when a setting or the seed changed: the address is rewritten
// then, never on a frame where it stays the same (browsers limit how often a
// page may change its address).
export function writeAddress(query) {
  const search = `?${query}`;
  if (location.search !== search) history.replaceState(null, "", search);
}
