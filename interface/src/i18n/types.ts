/** One namespace of interface texts: flat keys, plural groups as key_one/_few/_other. */
export type Texts = Readonly<Record<string, string>>;
