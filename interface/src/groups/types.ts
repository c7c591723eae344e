/** A group as the groups pages hand it around. */
export interface Group {
  id: number;
  name: string;
}
