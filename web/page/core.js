// The core, the same C++ as the desktop window's, compiled to WebAssembly:
// its functions by name, its texts as JSON, the packets straight from its
// memory.

export async function connectCore() {
  const module = await globalThis.WaitlineCore();
  const text = (name, types = [], args = []) => module.ccall(name, "string", types, args);
  return {
    text,
    parsed: (name, types = [], args = []) => JSON.parse(text(name, types, args)),
    call: (name, types = [], args = []) => module.ccall(name, "number", types, args),
    // The packets' records, a view of the core's memory that holds until the
    // next call into the core: no text to build or parse on every frame. The
    // demo's by default, or those of a queue of the comparison.
    packets(recordSize, name = "wl_packets", ...side) {
      const at = module.ccall(name, "number", side.map(() => "number"), side) / 4;
      const memory = module.HEAPF32;
      return memory.subarray(at + 1, at + 1 + memory[at] * recordSize);
    },
  };
}
