import { forwardRef } from 'react';
import { ChoiceBox, type ChoiceBoxProps } from './choice-box';

export type RadioProps = Omit<ChoiceBoxProps, 'type'>;

/** One radio button with its label, the whole label its target. */
export const Radio = forwardRef<HTMLInputElement, RadioProps>(function Radio(props, ref) {
  return <ChoiceBox ref={ref} type="radio" {...props} />;
});
