// Written by the build (languageTrees in vite.config.ts): each language's
// tree of texts as one JSON text.
declare module 'virtual:language-trees' {
  const packedTrees: Readonly<Record<string, string>>;
  export default packedTrees;
}
